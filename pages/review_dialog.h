// The review window: what a listing run found (a ListingModel, which the process page
// keeps for as long as the listing may be used), sorted and filtered through a
// ListingView, with the totals of what is checked and the level and trash choice for
// cleaning it. "Clean checked" only accepts the window: the process page reads the
// checked entries and the choices and runs them through its own progress bar, Cancel
// and summary, as any run. Before a removing run, and before one that takes entries
// the filter hides, the window asks first (ReviewCleanQuestion); No leaves it as it
// was.
#pragma once

#include <QDialog>

#include "flow/message_box.h"
#include "pages/listing_model.h"
#include "ui_review_dialog.h"

namespace sweepkin {

class ReviewDialog final : public QDialog {
    Q_OBJECT

  public:
    // `level` and `toTrash`: the user's current choices; a level outside 1 to 3 (a
    // listing's 0) starts at 2, which keeps read-only files.
    ReviewDialog(ListingModel& listing, const QString& drive, int level, bool toTrash,
                 MessageBoxes& boxes, QWidget* parent);

    int Level() const;
    bool ToTrash() const { return ui.trashBox->isChecked(); }
    ListingView& View() { return view_; }

  private:
    void ShowTotals();
    void CleanIfConfirmed();

    Ui::ReviewDialog ui;
    ListingModel& listing_;
    ListingView view_;
    MessageBoxes& boxes_;
};

}  // namespace sweepkin
