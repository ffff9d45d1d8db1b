// The review before cleaning, headless, on a fixture drive: after a listing run the
// process page offers "Review…"; its window sorts, filters and checks what the
// listing found and totals the checked entries; "Clean checked" takes exactly those
// through the process page's run (level 1, or to the trash with Put back after it),
// leaves alone an entry that changed since the listing and says so, and answers
// Cancel. Also the ready page's recap of the run. Every run works in the test's own
// folder; canaries beside the drive and in the default locations must stay.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTableView>
#include <QTimer>
#include <QtTest/QTest>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>

#include "config/page_texts.h"
#include "engine/human_size.h"
#include "engine/run_recap.h"
#include "engine/summary.h"
#include "engine/translate.h"
#include "pages/listing_model.h"
#include "pages/review_dialog.h"
#include "pages/translations.h"
#include "wizard_fixture.h"

namespace sweepkin {
namespace {

// The listing's settings: every kind, the default locations listed too (they must
// stay out of the review and out of its run), the report log created.
constexpr const char* kListingSettings =
    "[Options]\nAgressivity=0\nInstallation=1\nDefault=1\nReport=1\n";

class ReviewTest : public WizardTest {
  protected:
    ReviewTest() {
        tree_.SetEnv("XDG_DATA_HOME", tree_.Path("drive/data"));
        MakeJunk();
        tree_.File("drive/keep.txt", 10);
        tree_.File("temp/t1.tmp", 1);                   // TEMP, a default location
        tree_.File("drive/data/Trash/files/y.tmp", 1);  // the user's trash, on the drive
        tree_.File("outside/z.tmp", 1);
    }

    // The drive's junk, made anew, each modified at a known moment: not in the order
    // of their names or sizes.
    void MakeJunk() {
        tree_.File("drive/a.tmp", 100);
        tree_.File("drive/b.bak", 2048);
        tree_.File("drive/empty.dat", 0);
        tree_.File("drive/sub/c.TMP", 1);
        tree_.File("drive/sub/d.cab", 5);
        Age("drive/a.tmp", 300);
        Age("drive/b.bak", 100);
        Age("drive/empty.dat", 500);
        Age("drive/sub/c.TMP", 200);
        Age("drive/sub/d.cab", 400);
    }

    void Age(const std::string& relative, int secondsAgo) {
        const time_t when = ::time(nullptr) - secondsAgo;
        const utimbuf times{when, when};
        ASSERT_EQ(::utime(tree_.Path(relative).c_str(), &times), 0) << relative;
    }

    QPushButton* ProcessButton(const char* name) const {
        return Control<QPushButton>(PageId::Process, name);
    }
    std::string Instructions() const { return Text(PageId::Process, "instructionsLabel"); }
    const RunReport& Report() const { return wizard_->LastRun(); }

    // A listing run from the process page, with `settings` as the choices.
    void List(const char* settings = kListingSettings) {
        WriteSettings(settings);
        WalkTo(PageId::Process);
        Next(PageId::Process);
    }
    // The review window, opened by its button.
    ReviewDialog& Review() {
        ProcessButton("reviewButton")->click();
        auto* review = Page(PageId::Process)->findChild<ReviewDialog*>();
        EXPECT_NE(review, nullptr);
        EXPECT_TRUE(review->isVisible());
        return *review;
    }
    template <class Widget = QWidget>
    static Widget* In(ReviewDialog& review, const char* name) {
        auto* widget = review.findChild<Widget*>(QString::fromLatin1(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    // The paths the window shows, top to bottom, relative to the drive.
    std::vector<std::string> Shown(ReviewDialog& review) const {
        std::vector<std::string> paths;
        const QAbstractItemModel& view = *In<QTableView>(review, "listView")->model();
        for (int row = 0; row < view.rowCount(); ++row)
            paths.push_back(view.index(row, ListingModel::PathColumn)
                                .data()
                                .toString()
                                .toStdString()
                                .substr(drive_.size() + 1));
        return paths;
    }
    // Unchecks the shown rows whose path ends in one of `names`, as a click on the
    // check box does.
    void Uncheck(ReviewDialog& review, std::initializer_list<std::string> names) const {
        QAbstractItemModel& view = *In<QTableView>(review, "listView")->model();
        for (int row = 0; row < view.rowCount(); ++row) {
            const QModelIndex index = view.index(row, ListingModel::PathColumn);
            const std::string path = index.data().toString().toStdString();
            for (const std::string& name : names) {
                if (path.ends_with("/" + name)) {
                    EXPECT_TRUE(view.setData(index, Qt::Unchecked, Qt::CheckStateRole));
                }
            }
        }
    }
    void CleanChecked(ReviewDialog& review, int level, bool toTrash) {
        auto* levels = In<QComboBox>(review, "levelCombo");
        levels->setCurrentIndex(levels->findData(level));
        In<QCheckBox>(review, "trashBox")->setChecked(toTrash);
        In<QPushButton>(review, "cleanButton")->click();
    }
    // Finished, with the summary and notes of the run, and the listing used up.
    void ExpectFinishedAndUsedUp() {
        EXPECT_EQ(ProcessButton("nextButton")->text().toStdString(), "&Next");
        // A run whose report is kept ends with the page's own way back.
        EXPECT_EQ(Instructions(),
                  FormatSummary(Report()) + FormatRunNotes(Report()) +
                      (Report().keptReport.path.empty() ? "" : "\n\n" + PutBackButtonNote()));
        EXPECT_FALSE(ProcessButton("reviewButton")->isVisible());
        FlushReleases();
        EXPECT_EQ(Page(PageId::Process)->findChild<ReviewDialog*>(), nullptr);
    }
    void ExpectCanariesKept() const {
        for (const char* path :
             {"drive/keep.txt", "temp/t1.tmp", "drive/data/Trash/files/y.tmp", "outside/z.tmp"})
            EXPECT_TRUE(tree_.Exists(path)) << path;
    }

    const std::vector<std::string> kListed = {"a.tmp", "b.bak", "empty.dat", "sub/c.TMP",
                                              "sub/d.cab"};
};

TEST_F(ReviewTest, OfferedOnlyAfterAListingRunThatListedSomething) {
    const struct {
        const char* settings;
        bool offered;
    } cases[] = {
        // A listing that found nothing of the chosen kind.
        {"[Options]\nAgressivity=0\nTemporary=0\nUnneeded=0\nInstallation=1\nDefault=0\n", false},
        // A removing run lists nothing to review (and finds nothing to remove).
        {"[Options]\nAgressivity=2\nTemporary=0\nUnneeded=0\nInstallation=1\nDefault=0\n", false},
        {kListingSettings, true},
    };
    // No installation files on the drive.
    ASSERT_EQ(::unlink(tree_.Path("drive/sub/d.cab").c_str()), 0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.settings);
        WalkTo(PageId::Process);
        EXPECT_FALSE(ProcessButton("reviewButton")->isVisible());
        List(c.settings);
        EXPECT_EQ(ProcessButton("reviewButton")->isVisible(), c.offered);
    }
    // Going back gives the listing up: the choices it ran with may change.
    Previous(PageId::Process);
    Next(PageId::CleaningMode);
    EXPECT_FALSE(ProcessButton("reviewButton")->isVisible());
}

TEST_F(ReviewTest, ListSortsFiltersChecksAndTotals) {
    List();
    ReviewDialog& review = Review();
    QTableView& table = *In<QTableView>(review, "listView");
    auto rowOf = [&](const std::string& name) {
        const std::vector<std::string> shown = Shown(review);
        return static_cast<int>(std::find(shown.begin(), shown.end(), name) - shown.begin());
    };
    // Every entry of the drive's listing, with its size, time and kind; the default
    // locations' entries are not among them. By path at first.
    EXPECT_EQ(Shown(review), kListed);
    const QAbstractItemModel& view = *table.model();
    const struct {
        const char* name;
        std::int64_t size;
        const char* kind;
        int secondsAgo;
    } rows[] = {{"a.tmp", 100, "temporary", 300},
                {"b.bak", 2048, "unneeded", 100},
                {"empty.dat", 0, "unneeded", 500},
                {"sub/c.TMP", 1, "temporary", 200},
                {"sub/d.cab", 5, "installation", 400}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        const int row = rowOf(r.name);
        EXPECT_EQ(view.index(row, ListingModel::SizeColumn).data().toString().toStdString(),
                  HumanSize(r.size));
        EXPECT_EQ(view.index(row, ListingModel::KindColumn).data().toString().toStdString(),
                  r.kind);
        struct stat st {};
        ASSERT_EQ(::lstat(tree_.Path("drive/" + std::string(r.name)).c_str(), &st), 0);
        EXPECT_EQ(
            view.index(row, ListingModel::ModifiedColumn).data().toString(),
            QLocale().toString(QDateTime::fromSecsSinceEpoch(st.st_mtime), QLocale::ShortFormat));
        EXPECT_EQ(view.index(row, ListingModel::PathColumn).data(Qt::CheckStateRole), Qt::Checked);
    }

    // Sorted by bytes (not by the shown text: "2 KiB" would sort before "5 bytes"), by
    // time, and back by path, either way.
    const struct {
        int column;
        Qt::SortOrder order;
        std::vector<std::string> shown;
    } sorts[] = {
        {ListingModel::SizeColumn,
         Qt::AscendingOrder,
         {"empty.dat", "sub/c.TMP", "sub/d.cab", "a.tmp", "b.bak"}},
        {ListingModel::SizeColumn,
         Qt::DescendingOrder,
         {"b.bak", "a.tmp", "sub/d.cab", "sub/c.TMP", "empty.dat"}},
        {ListingModel::ModifiedColumn,
         Qt::AscendingOrder,
         {"empty.dat", "sub/d.cab", "a.tmp", "sub/c.TMP", "b.bak"}},
        {ListingModel::PathColumn,
         Qt::DescendingOrder,
         {"sub/d.cab", "sub/c.TMP", "empty.dat", "b.bak", "a.tmp"}},
        {ListingModel::PathColumn, Qt::AscendingOrder, kListed},
    };
    for (const auto& s : sorts) {
        SCOPED_TRACE(s.column);
        table.sortByColumn(s.column, s.order);
        EXPECT_EQ(Shown(review), s.shown);
    }

    // Totals follow the check boxes; Check all and Uncheck all take what the filter
    // shows, and only that.
    QLabel& totals = *In<QLabel>(review, "totalsLabel");
    QPushButton& clean = *In<QPushButton>(review, "cleanButton");
    auto expectTotals = [&](int count, std::int64_t bytes) {
        EXPECT_EQ(totals.text().toStdString(),
                  "Checked: " + std::to_string(count) + " of 5 entries, " + HumanSize(bytes));
        EXPECT_EQ(clean.isEnabled(), count > 0);
    };
    expectTotals(5, 100 + 2048 + 0 + 1 + 5);
    Uncheck(review, {"b.bak"});
    expectTotals(4, 100 + 1 + 5);
    auto* filter = In<QLineEdit>(review, "filterEdit");
    const struct {
        const char* filter;
        std::vector<std::string> shown;
    } filters[] = {
        {"SUB/", {"sub/c.TMP", "sub/d.cab"}},
        {".tmp", {"a.tmp", "sub/c.TMP"}},
        {"nothing like it", {}},
        {"", kListed},
    };
    for (const auto& f : filters) {
        SCOPED_TRACE(f.filter);
        filter->setText(QString::fromLatin1(f.filter));
        EXPECT_EQ(Shown(review), f.shown);
    }
    filter->setText(QStringLiteral("Sub/"));
    In<QPushButton>(review, "uncheckAllButton")->click();
    expectTotals(2, 100);
    filter->setText({});
    In<QPushButton>(review, "uncheckAllButton")->click();
    expectTotals(0, 0);
    filter->setText(QStringLiteral(".TMP"));
    In<QPushButton>(review, "checkAllButton")->click();
    expectTotals(2, 100 + 1);

    // Enter anywhere in the window starts nothing: no button of it is a default one.
    for (QWidget* focus : {static_cast<QWidget*>(filter), static_cast<QWidget*>(&table)}) {
        focus->setFocus();
        QTest::keyClick(focus, Qt::Key_Return);
    }
    EXPECT_EQ(Report().kind, RunKind::Listing);
    for (const std::string& name : kListed) EXPECT_TRUE(tree_.Exists("drive/" + name)) << name;

    // Closed and opened again, the checks are as they were left.
    In<QPushButton>(review, "closeButton")->click();
    EXPECT_FALSE(review.isVisible());
    EXPECT_EQ(&Review(), &review);
    expectTotals(2, 100 + 1);
}

// The window fits a screen of 800x600 logical pixels, in English and in German: the
// level box elides its choices, the columns give way to the path's.
TEST_F(ReviewTest, FitsASmallScreen) {
    for (const char* language : {"", "de"}) {
        SCOPED_TRACE(language);
        ASSERT_EQ(UseLanguage(language), true);
        List();
        const QSize smallest = Review().minimumSizeHint();
        EXPECT_LE(smallest.width(), 800) << smallest.width();
        EXPECT_LE(smallest.height(), 600) << smallest.height();
    }
    UseLanguage("");
}

TEST_F(ReviewTest, CleanCheckedTakesExactlyTheCheckedEntries) {
    const std::string trash = "drive/data/Trash/files/";  // the user's, on the drive
    const struct {
        int level;
        bool toTrash;
    } cases[] = {{1, false}, {2, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        MakeJunk();
        List();
        ReviewDialog& review = Review();
        // The user's current choices: a listing's level 0 starts the window at 2.
        EXPECT_EQ(review.Level(), 2);
        EXPECT_FALSE(review.ToTrash());
        Uncheck(review, {"b.bak", "d.cab"});
        // A removing run asks first, whatever the filter shows.
        if (!c.toTrash) boxes_.Queue(Answer::Yes);
        CleanChecked(review, c.level, c.toTrash);
        EXPECT_FALSE(review.isVisible());
        EXPECT_EQ(boxes_.Unanswered(), 0u);

        for (const char* gone : {"drive/a.tmp", "drive/empty.dat", "drive/sub/c.TMP"})
            EXPECT_FALSE(tree_.Exists(gone)) << gone;
        for (const char* kept : {"drive/b.bak", "drive/sub/d.cab"})
            EXPECT_TRUE(tree_.Exists(kept)) << kept;
        ExpectCanariesKept();
        EXPECT_EQ(Report().counts.cleanedFiles, 3);
        EXPECT_EQ(Report().kind, c.toTrash ? RunKind::ToTrash : RunKind::Removing);
        for (const char* name : {"a.tmp", "empty.dat", "c.TMP"})
            EXPECT_EQ(tree_.Exists(trash + name), c.toTrash) << name;
        ExpectFinishedAndUsedUp();
        // A run to the trash can be put back, as the page's own runs can.
        QPushButton& putBack = *ProcessButton("putBackButton");
        EXPECT_EQ(putBack.isVisible(), c.toTrash);
        if (c.toTrash) {
            putBack.click();
            for (const char* back : {"drive/a.tmp", "drive/empty.dat", "drive/sub/c.TMP"})
                EXPECT_TRUE(tree_.Exists(back)) << back;
        }
        EXPECT_EQ(boxes_.shown.size(), c.toTrash ? 0u : 1u);
        boxes_.shown.clear();
    }
}

// The cached files of one cache location are one row, sized as all of them; what its
// check takes goes whole, and an unchecked location stays whole.
TEST_F(ReviewTest, CacheLocationIsOneRowAndGoesWhole) {
    tree_.SetEnv("XDG_CACHE_HOME", tree_.Path("drive/cache"));
    tree_.File("drive/cache/app1/x/a", 100);
    tree_.File("drive/cache/app1/x/sub/b", 200);
    tree_.File("drive/cache/app2/y", 50);
    List("[Options]\nAgressivity=0\nInstallation=1\nDefault=1\nReport=1\nCacheDays=0\n");
    ReviewDialog& review = Review();
    std::vector<std::string> expected = kListed;
    expected.insert(expected.end(), {"cache/app1/", "cache/app2/"});
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(Shown(review), expected);
    const QAbstractItemModel& view = *In<QTableView>(review, "listView")->model();
    for (int row = 0; row < view.rowCount(); ++row) {
        if (!Shown(review)[static_cast<std::size_t>(row)].starts_with("cache/app1")) continue;
        EXPECT_EQ(view.index(row, ListingModel::SizeColumn).data().toString().toStdString(),
                  HumanSize(300));
        EXPECT_EQ(view.index(row, ListingModel::KindColumn).data().toString().toStdString(),
                  "cached");
    }
    // x, x/a, x/sub, x/sub/b and y, beside the main pass's five.
    const std::string totals = In<QLabel>(review, "totalsLabel")->text().toStdString();
    EXPECT_EQ(totals.rfind("Checked: 10 of 10 entries", 0), 0u) << totals;

    Uncheck(review, {"a.tmp", "b.bak", "empty.dat", "c.TMP", "d.cab", "app2/"});
    boxes_.Queue(Answer::Yes);
    CleanChecked(review, 1, false);
    EXPECT_FALSE(tree_.Exists("drive/cache/app1/x"));
    EXPECT_TRUE(tree_.Exists("drive/cache/app2/y"));
    for (const std::string& name : kListed) EXPECT_TRUE(tree_.Exists("drive/" + name)) << name;
    ExpectCanariesKept();
    EXPECT_EQ(Report().cached.locations.size(), 1u);
    EXPECT_EQ(Report().cached.bytes, 300);
    ExpectFinishedAndUsedUp();
}

// "Clean checked" says what it will do before it does it: always before removing, and
// before moving to the trash where the filter hides some of what is checked. No
// leaves the window, its checks and its filter as they were.
TEST_F(ReviewTest, CleanCheckedAsksNamingWhatTheFilterHides) {
    const struct {
        const char* filter;
        bool toTrash;
        const char* question;  // nullptr: asks nothing
    } cases[] = {
        // a.tmp, b.bak and empty.dat hidden; c.TMP shown and unchecked; d.cab shown.
        {"sub/", true, "Move 4 entries, %1, to the trash? 3 of them are hidden by the filter."},
        {"sub/", false,
         "Remove 4 entries, %1, for good? They cannot be put back. 3 of them are hidden by the "
         "filter."},
        {"b.bak", true, "Move 4 entries, %1, to the trash? 3 of them are hidden by the filter."},
        {"", false, "Remove 4 entries, %1, for good? They cannot be put back."},
        {"", true, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.filter) + (c.toTrash ? " to the trash" : " removing"));
        MakeJunk();
        List();
        ReviewDialog& review = Review();
        Uncheck(review, {"c.TMP"});
        In<QLineEdit>(review, "filterEdit")->setText(QString::fromLatin1(c.filter));
        const std::vector<std::string> shown = Shown(review);
        boxes_.shown.clear();
        if (c.question != nullptr) {
            const std::string question = FormatText(c.question, {HumanSize(100 + 2048 + 0 + 5)});
            // No: nothing is touched, and the window is as it was.
            boxes_.Queue(Answer::No);
            CleanChecked(review, 1, c.toTrash);
            ASSERT_EQ(boxes_.shown.size(), 1u);
            EXPECT_EQ(boxes_.shown[0].icon, ShownBox::Icon::Question);
            EXPECT_EQ(boxes_.shown[0].text, question);
            EXPECT_TRUE(review.isVisible());
            EXPECT_EQ(Shown(review), shown);
            EXPECT_EQ(review.View().sourceModel()->rowCount(), 5);
            EXPECT_EQ(Report().kind, RunKind::Listing);
            for (const std::string& name : kListed)
                EXPECT_TRUE(tree_.Exists("drive/" + name)) << name;
            boxes_.Queue(Answer::Yes);
        }
        CleanChecked(review, 1, c.toTrash);
        EXPECT_EQ(boxes_.shown.size(), c.question != nullptr ? 2u : 0u);
        EXPECT_EQ(boxes_.Unanswered(), 0u);
        // Hidden or not, every checked entry went; the unchecked one stayed.
        EXPECT_EQ(Report().counts.cleanedFiles, 4);
        EXPECT_TRUE(tree_.Exists("drive/sub/c.TMP"));
        for (const char* gone :
             {"drive/a.tmp", "drive/b.bak", "drive/empty.dat", "drive/sub/d.cab"})
            EXPECT_FALSE(tree_.Exists(gone)) << gone;
        ExpectCanariesKept();
        if (c.toTrash) ProcessButton("putBackButton")->click();
    }
}

TEST_F(ReviewTest, EntryChangedSinceTheListingIsLeftAloneAndSaidSo) {
    List();
    // Touched, replaced by another file of the same name and size, and gone.
    Age("drive/a.tmp", 10);
    tree_.File("drive/b.new", 2048);
    ASSERT_EQ(::rename(tree_.Path("drive/b.new").c_str(), tree_.Path("drive/b.bak").c_str()), 0);
    Age("drive/b.bak", 100);
    ASSERT_EQ(::unlink(tree_.Path("drive/sub/d.cab").c_str()), 0);
    boxes_.Queue(Answer::Yes);
    CleanChecked(Review(), 1, false);

    for (const char* kept : {"drive/a.tmp", "drive/b.bak"}) EXPECT_TRUE(tree_.Exists(kept)) << kept;
    for (const char* gone : {"drive/empty.dat", "drive/sub/c.TMP"})
        EXPECT_FALSE(tree_.Exists(gone)) << gone;
    ExpectCanariesKept();
    EXPECT_EQ(Report().counts.cleanedFiles, 2);
    EXPECT_EQ(Report().plan.changed, 2);
    EXPECT_EQ(Report().plan.gone, 1);
    EXPECT_NE(Instructions().find("2 listed entries had changed since the listing and 1 was gone: "
                                  "they were left alone."),
              std::string::npos)
        << Instructions();
    ExpectFinishedAndUsedUp();
}

TEST_F(ReviewTest, CancelStopsCleanCheckedAfterTheEntryItIsOn) {
    for (int i = 0; i < 40; ++i) tree_.File("drive/many/" + std::to_string(i) + ".tmp", 4096);
    List();
    ReviewDialog& review = Review();
    // Only the 40 files of 4 KiB each: the first moves the bar, and pumps.
    In<QPushButton>(review, "uncheckAllButton")->click();
    In<QLineEdit>(review, "filterEdit")->setText(QStringLiteral("/many/"));
    In<QPushButton>(review, "checkAllButton")->click();
    ASSERT_EQ(review.View().rowCount(), 40);
    std::string caption;
    QTimer::singleShot(0, [&] {
        caption = ProcessButton("nextButton")->text().toStdString();
        ProcessButton("nextButton")->click();
    });
    boxes_.Queue(Answer::Yes);
    CleanChecked(review, 1, false);

    EXPECT_EQ(caption, "&Cancel");
    EXPECT_EQ(Report().outcome, RunOutcome::Cancelled);
    EXPECT_EQ(Report().counts.processedFiles, 1);
    ASSERT_EQ(boxes_.shown.size(), 2u);
    EXPECT_EQ(boxes_.shown[0].icon, ShownBox::Icon::Question);
    EXPECT_EQ(boxes_.shown[1].text, "Clean-up cancelled at the user request\n");
    int left = 0;
    for (int i = 0; i < 40; ++i) left += tree_.Exists("drive/many/" + std::to_string(i) + ".tmp");
    EXPECT_GE(left, 39);
    ExpectCanariesKept();
    for (const std::string& name : kListed) EXPECT_TRUE(tree_.Exists("drive/" + name)) << name;
    ExpectFinishedAndUsedUp();
}

// The ready page states the run the choices make, and follows them.
TEST_F(ReviewTest, ReadyPageStatesTheRunItWillDo) {
    const struct {
        const char* settings;
        const char* said;
    } cases[] = {
        {kListingSettings, "Level 0: list only, remove nothing; default locations listed first"},
        {"[Options]\nAgressivity=3\nTrash=1\nDefault=0\n",
         "Level 3: remove, read-only files too, clearing every protection, into the trash; "
         "default locations left alone"},
        {"[Options]\nAgressivity=1\nTemporary=0\nDefault=0\n",
         "Level 1: remove, read-only files "
         "too, removed for good"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.settings);
        WriteSettings(c.settings);
        WalkTo(PageId::Process);
        EXPECT_NE(Instructions().find("\n\nDrive " + drive_ + ": "), std::string::npos);
        EXPECT_NE(Instructions().find(c.said), std::string::npos) << Instructions();
    }
    // The trash box changed on the cleaning-mode page shows the next time.
    Previous(PageId::Process);
    Control<QCheckBox>(PageId::CleaningMode, "trashBox")->setChecked(true);
    Next(PageId::CleaningMode);
    EXPECT_NE(Instructions().find("Level 1: remove, read-only files too, into the trash"),
              std::string::npos)
        << Instructions();
}

// A model and its sorting and filtering view, not a widget per row: 100,000 entries
// are built, sorted and filtered well within a second or two.
// A sanity bound, not a benchmark: the list's work on 100,000 rows takes about a
// second of this process's CPU time (a widget per row would take minutes). CPU time,
// so that a busy machine does not fail it; more of it under the sanitizers.
TEST(ListingModelTest, HundredThousandEntriesStayResponsive) {
    constexpr int kEntries = 100000;
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    constexpr std::clock_t kBound = 20 * CLOCKS_PER_SEC;
#else
    constexpr std::clock_t kBound = 5 * CLOCKS_PER_SEC;
#endif
    const std::clock_t start = std::clock();
    Listing entries;
    for (int i = 0; i < kEntries; ++i) {
        // Sizes and names in orders of their own.
        const int scrambled = (i * 7919) % kEntries;
        entries.Add({"/drive/folder" + std::to_string(i % 100) + "/File" +
                         std::to_string(scrambled) + ".tmp",
                     scrambled, 1, static_cast<std::uint64_t>(i), 1700000000 + i},
                    FileKind::Temporary);
    }
    ListingModel model(std::move(entries));
    ListingView view(model);
    QTableView table;
    table.setModel(&view);
    table.resize(600, 400);
    table.show();
    view.sort(ListingModel::SizeColumn, Qt::DescendingOrder);
    view.SetFilter(QStringLiteral("FOLDER7/"));
    model.SetChecked(view.ShownRows(), false);
    const std::clock_t used = std::clock() - start;

    EXPECT_LT(used, kBound) << "CPU seconds: " << static_cast<double>(used) / CLOCKS_PER_SEC;
    ASSERT_EQ(view.rowCount(), kEntries / 100);
    for (int row = 1; row < view.rowCount(); ++row)
        ASSERT_GE(model.Bytes(view.mapToSource(view.index(row - 1, 0)).row()),
                  model.Bytes(view.mapToSource(view.index(row, 0)).row()));
    EXPECT_EQ(model.CheckedCount(), kEntries - kEntries / 100);
}

}  // namespace
}  // namespace sweepkin
