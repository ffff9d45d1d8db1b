// Renders every page of the wizard to <folder>/<page>.png, as a fresh start with no
// settings file shows it. Used by scripts/screenshots; run it under the offscreen
// platform.
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QTemporaryDir>
#include <cstdio>

#include "pages/wizard.h"
#include "shell/message_box.h"
#include "shell/page_flow.h"

namespace {

class NoApplication final : public sweepkin::Application {
  public:
    void Terminate() override {}
};

class NoMessageBoxes final : public sweepkin::MessageBoxes {
  public:
    sweepkin::Answer Ask(std::string_view, std::string_view) override {
        return sweepkin::Answer::No;
    }
    void Notify(std::string_view, std::string_view) override {}
    void ShowError(std::string_view, std::string_view) override {}
};

bool Save(QWidget& page, const QString& path) {
    page.show();
    const bool saved = page.grab().save(path);
    page.hide();
    std::printf("%s %s\n", saved ? "wrote" : "FAILED", qPrintable(path));
    return saved;
}

}  // namespace

int main(int argc, char* argv[]) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: page_screenshots <folder>\n");
        return 2;
    }
    QApplication application(argc, argv);
    const QDir out(QString::fromLocal8Bit(argv[1]));

    // A settings folder of its own, so that the pages show their defaults.
    QTemporaryDir settings;
    qputenv("HOME", settings.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", settings.path().toLocal8Bit());

    NoApplication app;
    NoMessageBoxes boxes;
    sweepkin::PageFlow flow(app);
    sweepkin::Wizard wizard(sweepkin::PageContext{flow, boxes}, {});

    const char* const names[] = {"about",   "drive",   "options",      "options2",
                                 "process", "lisence", "configuration"};
    bool ok = true;
    for (int i = 0; i < sweepkin::kPageCount; ++i)
        ok &= Save(*wizard.Find(static_cast<sweepkin::PageId>(i)),
                   out.filePath(QString::fromLatin1(names[i]) + QStringLiteral(".png")));

    // The welcome page with its internal-information label brought up.
    QWidget& about = *wizard.Find(sweepkin::PageId::About);
    about.findChild<QLabel*>(QStringLiteral("imgImage"))->hide();
    about.findChild<QLabel*>(QStringLiteral("lblInternal"))->show();
    ok &= Save(about, out.filePath(QStringLiteral("about-internal.png")));
    return ok ? 0 : 1;
}
