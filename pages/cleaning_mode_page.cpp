#include "pages/cleaning_mode_page.h"

#include <QRadioButton>

#include "config/choices.h"
#include "engine/run_recap.h"
#include "flow/qt_platform.h"
#include "pages/page_art.h"

namespace sweepkin {

// Next is the default button: no control here takes Enter itself. Esc means nothing.
CleaningModePage::CleaningModePage(const PageContext& context)
    : WizardPage(PageId::CleaningMode, context) {
    ui.setupUi(this);
    // This page's notice has always named the first release.
    ui.pictureLabel->setToolTip(CopyrightNotice(QStringLiteral("1.0")));
    SetUpPage(ui.pictureLabel, ui.nextButton, nullptr);
    connect(ui.previousButton, &QPushButton::clicked, this, &CleaningModePage::OnPrevious);
    connect(ui.nextButton, &QPushButton::clicked, this, &CleaningModePage::OnNext);
    connect(ui.aggressivenessSlider, &QSlider::valueChanged, this,
            &CleaningModePage::ShowLevelInWords);
    for (QRadioButton* button : ReportButtons())
        connect(button, &QRadioButton::toggled, this, &CleaningModePage::KeepReportTabStopAtChoice);
    ui.nextButton->setFocus();
    Guarded([this] { LoadChoices(); });
    // Loading the level the slider already stood at changes nothing it would signal.
    ShowLevelInWords();
}

// Under the slider, and as its accessible description: Qt's AT-SPI bridge hands a
// screen reader only the slider's number as its value, and the description is read
// with it when the slider takes the focus.
void CleaningModePage::ShowLevelInWords() {
    const QString words = ToQString(LevelInWords(Aggressiveness()));
    ui.aggressivenessWordsLabel->setText(words);
    ui.aggressivenessSlider->setAccessibleDescription(words);
}

// Tab stops once among the report buttons, at the chosen one, and the arrow keys move
// the choice from there. Qt makes only the focused button of a group a Tab stop, but
// until one has had the focus all three are, and Tab would stop at each.
void CleaningModePage::KeepReportTabStopAtChoice() {
    for (QRadioButton* button : ReportButtons()) {
        const auto policy = static_cast<int>(button->focusPolicy());
        button->setFocusPolicy(static_cast<Qt::FocusPolicy>(
            button->isChecked() ? policy | Qt::TabFocus : policy & ~Qt::TabFocus));
    }
}

void CleaningModePage::LoadChoices() {
    const Choices choices = LoadSavedChoices();
    const CleaningMode& mode = choices.mode;
    keep_ = choices.keep;
    trashDays_ = mode.trashDays;
    cacheDays_ = mode.cacheDays;
    ui.defaultLocationsBox->setChecked(mode.cleanDefault);
    ui.aggressivenessSlider->setValue(mode.aggressiveness);
    switch (mode.report) {
        case ReportMode::Disabled:
            ui.reportDisabledButton->setChecked(true);
            break;
        case ReportMode::Create:
            ui.reportCreateButton->setChecked(true);
            break;
        case ReportMode::View:
            ui.reportViewButton->setChecked(true);
            break;
    }
    ui.trashBox->setChecked(mode.toTrash);
}

ReportMode CleaningModePage::Report() const {
    if (ui.reportDisabledButton->isChecked()) return ReportMode::Disabled;
    if (ui.reportCreateButton->isChecked()) return ReportMode::Create;
    return ReportMode::View;
}

void CleaningModePage::OnPrevious() {
    Flow().Back(PageId::CleaningMode);
}

void CleaningModePage::OnNext() {
    Guarded([this] {
        SaveCleaningMode({.cleanDefault = CleanDefault(),
                          .aggressiveness = Aggressiveness(),
                          .report = Report(),
                          .toTrash = ToTrash()});
        // The file then shows the keep list the run honours, for the user to edit.
        SaveDefaultKeepListIfMissing();
        Flow().Forward(PageId::CleaningMode);
    });
}

}  // namespace sweepkin
