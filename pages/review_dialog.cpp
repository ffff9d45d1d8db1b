#include "pages/review_dialog.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QScreen>

#include "config/page_texts.h"
#include "engine/human_size.h"
#include "engine/run_recap.h"
#include "flow/qt_platform.h"

namespace sweepkin {

ReviewDialog::ReviewDialog(ListingModel& listing, const QString& drive, int level, bool toTrash,
                           MessageBoxes& boxes, QWidget* parent)
    : QDialog(parent), listing_(listing), view_(listing), boxes_(boxes) {
    ui.setupUi(this);
    // Modal to the process page only, and never waiting in a nested loop: the page
    // runs the clean-up once the window is accepted.
    setWindowModality(Qt::WindowModal);
    ui.introLabel->setText(
        QCoreApplication::translate(
            "ReviewDialog",
            "What the listing run found on drive %1. Each checked entry is looked at again "
            "before it goes: one that changed since the listing is left alone. Cached files "
            "are one row for each cache location, and go whole; the trash and the temporary "
            "folders are not part of this list.")
            .arg(drive));
    ui.listView->setModel(&view_);
    ui.listView->sortByColumn(ListingModel::PathColumn, Qt::AscendingOrder);
    ui.listView->verticalHeader()->hide();
    QHeaderView& header = *ui.listView->horizontalHeader();
    header.setSectionResizeMode(ListingModel::PathColumn, QHeaderView::Stretch);
    for (int column :
         {ListingModel::SizeColumn, ListingModel::ModifiedColumn, ListingModel::KindColumn})
        header.setSectionResizeMode(column, QHeaderView::ResizeToContents);
    for (int shown = 1; shown <= 3; ++shown)
        ui.levelCombo->addItem(
            QStringLiteral("%1: %2").arg(shown).arg(ToQString(LevelInWords(shown))), shown);
    ui.levelCombo->setCurrentIndex((level >= 1 && level <= 3 ? level : 2) - 1);
    ui.trashBox->setChecked(toTrash);
    // Never larger than the screen: the path column gives way, the others keep their
    // room, and the level box (its whole width where there is room) elides its choice
    // before the window outgrows a screen of 800x600.
    if (const QScreen* screen = this->screen())
        resize(size().boundedTo(screen->availableGeometry().size()));

    connect(ui.filterEdit, &QLineEdit::textChanged, this,
            [this](const QString& text) { view_.SetFilter(text); });
    connect(ui.checkAllButton, &QPushButton::clicked, this,
            [this] { listing_.SetChecked(view_.ShownRows(), true); });
    connect(ui.uncheckAllButton, &QPushButton::clicked, this,
            [this] { listing_.SetChecked(view_.ShownRows(), false); });
    connect(&listing_, &ListingModel::CheckedChanged, this, &ReviewDialog::ShowTotals);
    connect(ui.cleanButton, &QPushButton::clicked, this, &ReviewDialog::CleanIfConfirmed);
    connect(ui.closeButton, &QPushButton::clicked, this, &QDialog::reject);
    ShowTotals();
}

int ReviewDialog::Level() const {
    return ui.levelCombo->currentData().toInt();
}

void ReviewDialog::ShowTotals() {
    const std::int64_t count = listing_.CheckedCount();
    ui.totalsLabel->setText(
        QCoreApplication::translate("ReviewDialog", "Checked: %1 of %2 entries, %3")
            .arg(count)
            .arg(listing_.EntryCount())
            .arg(ToQString(HumanSize(listing_.CheckedBytes()))));
    ui.cleanButton->setEnabled(count > 0);
}

void ReviewDialog::CleanIfConfirmed() {
    const std::string question = ReviewCleanQuestion(
        listing_.CheckedCount(), listing_.CheckedBytes(), view_.HiddenChecked(), ToTrash());
    if (question.empty() || boxes_.Ask(question, kWarningTitle) == Answer::Yes) accept();
}

}  // namespace sweepkin
