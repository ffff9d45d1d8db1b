#include "pages/translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QString>
#include <QTranslator>
#include <memory>
#include <vector>

#include "engine/translate.h"

namespace sweepkin {
namespace {

std::vector<std::unique_ptr<QTranslator>>& Installed() {
    static std::vector<std::unique_ptr<QTranslator>> translators;
    return translators;
}

// Built in under :/i18n; Qt's own also from where Qt keeps them, for a build
// without them.
bool Load(const QString& name, bool alsoFromQt) {
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(name, QStringLiteral(":/i18n")) &&
        !(alsoFromQt && translator->load(name, QLibraryInfo::path(QLibraryInfo::TranslationsPath))))
        return false;
    QCoreApplication::installTranslator(translator.get());
    Installed().push_back(std::move(translator));
    return true;
}

}  // namespace

bool UseLanguage(std::string_view language) {
    for (const auto& translator : Installed()) QCoreApplication::removeTranslator(translator.get());
    Installed().clear();
    SetLanguage(language);
    const QString code = QString::fromUtf8(CurrentLanguage().data(),
                                           static_cast<qsizetype>(CurrentLanguage().size()));
    if (code.isEmpty()) return language.empty();
    Load(QStringLiteral("qtbase_") + code, true);
    return Load(QStringLiteral("sweepkin_") + code, false);
}

bool UseEnvironmentLanguage() {
    const std::string language = CurrentLanguage();
    return UseLanguage(language);
}

}  // namespace sweepkin
