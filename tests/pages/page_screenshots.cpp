// Renders every page of the wizard to <folder>/<page>.png, as a fresh start with no
// settings file shows it; the process page ready with its recap, during and after a
// cleaning run; the review window after a listing run, also at its smallest, and its
// question before Clean checked.
// Used by scripts/screenshots; run it under the offscreen platform.
//
// The run works on a demonstration drive made in a temporary folder, which is also
// where HOME, the XDG folders, TEMP and TMP point: it never reaches the machine's own
// drives, trash or temporary files.
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>

#include "flow/message_box.h"
#include "flow/page_flow.h"
#include "pages/review_dialog.h"
#include "pages/translations.h"
#include "pages/wizard.h"

namespace {

class NoApplication final : public sweepkin::Application {
  public:
    void Terminate() override {}
};

// Answers every question No, keeping the last one to be drawn as the wizard's box.
class NoMessageBoxes final : public sweepkin::MessageBoxes {
  public:
    sweepkin::Answer Ask(std::string_view text, std::string_view title) override {
        question = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
        questionTitle = QString::fromUtf8(title.data(), static_cast<qsizetype>(title.size()));
        return sweepkin::Answer::No;
    }
    QString question;
    QString questionTitle;
    void Notify(std::string_view, std::string_view) override {}
    void ShowError(std::string_view, std::string_view) override {}
};

bool Grab(QWidget& page, const QString& path) {
    const bool saved = page.grab().save(path);
    std::printf("%s %s\n", saved ? "wrote" : "FAILED", qPrintable(path));
    return saved;
}

bool Save(QWidget& page, const QString& path) {
    page.show();
    const bool saved = Grab(page, path);
    page.hide();
    return saved;
}

// A file of `size` bytes that takes no room: only its length counts for the run.
bool MakeFile(const QString& path, qint64 size) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.resize(size);
}

}  // namespace

int main(int argc, char* argv[]) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: page_screenshots <folder>\n");
        return 2;
    }
    QApplication application(argc, argv);
    // In the locale's language, as the program shows it (scripts/screenshots: English).
    sweepkin::UseEnvironmentLanguage();
    const QDir out(QString::fromLocal8Bit(argv[1]));

    QTemporaryDir fixture(QDir::tempPath() + QStringLiteral("/sweepkin-demo-XXXXXX"));
    if (!fixture.isValid()) return 1;
    const QDir root(fixture.path());
    for (const char* name : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME"})
        qputenv(name, fixture.path().toLocal8Bit());
    qputenv("TEMP", root.filePath(QStringLiteral("temp")).toLocal8Bit());
    qputenv("TMP", root.filePath(QStringLiteral("temp")).toLocal8Bit());
    root.mkpath(QStringLiteral("temp"));

    // The demonstration drive: a few junk files, and three large ones that carry the
    // progress bar a third of the way each.
    const QString drive = root.filePath(QStringLiteral("drive"));
    const std::string driveName = drive.toStdString();
    root.mkpath(QStringLiteral("drive"));
    const auto space = sweepkin::QueryDriveSpace(driveName);
    const qint64 usedKBytes = space && space->usedKBytes >= 100 ? space->usedKBytes : 2000000;
    bool ok = true;
    const auto makeJunk = [&] {
        for (const char* name : {"setup.tmp", "notes.bak", "old/report.old", "old/~draft.doc"})
            ok &= MakeFile(drive + QLatin1Char('/') + QLatin1String(name), 4096);
    };
    makeJunk();
    for (const char* name : {"a/disk1.img", "b/disk2.img", "c/disk3.img"})
        ok &= MakeFile(drive + QLatin1Char('/') + QLatin1String(name), usedKBytes * 1024 / 3);
    ok &= MakeFile(root.filePath(QStringLiteral("temp/build.tmp")), 8192);
    const std::string usbName = root.filePath(QStringLiteral("usb")).toStdString();
    root.mkpath(QStringLiteral("usb"));
    const std::vector<sweepkin::DriveEntry> drives = {
        {driveName + " [DEMO]", driveName, sweepkin::kDriveFixed},
        {usbName, usbName, sweepkin::kDriveRemovable}};

    NoApplication app;
    NoMessageBoxes boxes;
    sweepkin::PageFlow flow(app);
    sweepkin::Wizard wizard(sweepkin::PageContext{flow, boxes},
                            {[drives] { return drives; },
                             [](const std::string&, std::function<void()>) { return true; }});

    const char* const names[] = {"welcome", "drive",   "file-kinds",   "cleaning-mode",
                                 "process", "closing", "configuration"};
    for (int i = 0; i < sweepkin::kPageCount; ++i)
        ok &= Save(*wizard.Find(static_cast<sweepkin::PageId>(i)),
                   out.filePath(QString::fromLatin1(names[i]) + QStringLiteral(".png")));

    // The welcome page with its internal-information label brought up.
    QWidget& welcome = *wizard.Find(sweepkin::PageId::Welcome);
    welcome.findChild<QLabel*>(QStringLiteral("pictureLabel"))->hide();
    welcome.findChild<QLabel*>(QStringLiteral("creditsLabel"))->show();
    ok &= Save(welcome, out.filePath(QStringLiteral("welcome-credits.png")));
    welcome.findChild<QLabel*>(QStringLiteral("creditsLabel"))->hide();
    welcome.findChild<QLabel*>(QStringLiteral("pictureLabel"))->show();

    // On to the process page and a run: one picture while the bar is part-way, taken
    // from inside the run's event pumping, and one of the summary.
    flow.Start();
    for (sweepkin::PageId id : {sweepkin::PageId::Welcome, sweepkin::PageId::Drive,
                                sweepkin::PageId::FileKinds, sweepkin::PageId::CleaningMode})
        wizard.Find(id)->findChild<QPushButton*>(QStringLiteral("nextButton"))->click();
    QWidget& process = *wizard.Find(sweepkin::PageId::Process);
    ok &= Grab(process, out.filePath(QStringLiteral("process-ready.png")));
    const auto* bar = process.findChild<QProgressBar*>(QStringLiteral("progressBar"));
    bool grabbed = false;
    QTimer during;
    QObject::connect(&during, &QTimer::timeout, [&] {
        if (grabbed || bar->value() < 25) return;
        grabbed = true;
        ok &= Grab(process, out.filePath(QStringLiteral("process-running.png")));
    });
    during.start(0);
    process.findChild<QPushButton*>(QStringLiteral("nextButton"))->click();
    during.stop();
    if (!grabbed) {
        std::printf("FAILED the run never pumped with the bar part-way\n");
        ok = false;
    }
    ok &= Grab(process, out.filePath(QStringLiteral("process-summary.png")));

    // Back to level 0 for a listing run over fresh junk, and its review window.
    makeJunk();
    for (const char* name : {"cache/thumbnails.tmp", "logs/install.log", "~lock.report.odt"})
        ok &= MakeFile(drive + QLatin1Char('/') + QLatin1String(name), 180000);
    ok &= MakeFile(drive + QStringLiteral("/downloads/video.mp4~"), 2600000);
    ok &= MakeFile(drive + QStringLiteral("/empty.txt"), 0);
    process.findChild<QPushButton*>(QStringLiteral("previousButton"))->click();
    QWidget& mode = *wizard.Find(sweepkin::PageId::CleaningMode);
    mode.findChild<QSlider*>(QStringLiteral("aggressivenessSlider"))->setValue(0);
    mode.findChild<QPushButton*>(QStringLiteral("nextButton"))->click();
    process.findChild<QPushButton*>(QStringLiteral("nextButton"))->click();
    auto* review = process.findChild<QPushButton*>(QStringLiteral("reviewButton"));
    if (review == nullptr || !review->isVisible()) {
        std::printf("FAILED the listing run offered no review\n");
        return 1;
    }
    review->click();
    auto* window = process.findChild<sweepkin::ReviewDialog*>();
    ok &= window != nullptr && Grab(*window, out.filePath(QStringLiteral("review.png")));
    if (window == nullptr) return 1;
    // At its smallest, as a small screen gets it.
    const QSize size = window->size();
    window->resize(window->minimumSizeHint());
    ok &= Grab(*window, out.filePath(QStringLiteral("review-smallest.png")));
    window->resize(size);

    // Clean checked with a filter on: the question names what the filter hides. The
    // box is drawn as the wizard's own (flow/qt_platform.cpp), answered No.
    window->findChild<QLineEdit*>(QStringLiteral("filterEdit"))->setText(QStringLiteral("old"));
    window->findChild<QCheckBox*>(QStringLiteral("trashBox"))->setChecked(true);
    window->findChild<QPushButton*>(QStringLiteral("cleanButton"))->click();
    if (boxes.question.isEmpty()) {
        std::printf("FAILED Clean checked asked nothing\n");
        return 1;
    }
    QMessageBox question(
        QMessageBox::Question,
        QCoreApplication::translate("MessageBoxes", qPrintable(boxes.questionTitle)),
        boxes.question, QMessageBox::Yes | QMessageBox::No);
    question.setDefaultButton(QMessageBox::Yes);
    ok &= Save(question, out.filePath(QStringLiteral("review-confirmation.png")));
    return ok ? 0 : 1;
}
