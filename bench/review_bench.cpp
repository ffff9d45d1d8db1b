// Times the review window's list over a large listing: building it, sorting it by
// size, filtering it, and checking what the filter shows, each as a user would wait
// for it, with the peak memory of the process. Prints one line a step.
//   review-bench [ENTRIES]      (1,000,000 unless given)
#include <sys/resource.h>

#include <QApplication>
#include <QTableView>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "pages/listing_model.h"

namespace {

double Seconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

long PeakMegabytes() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024;
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int count = argc > 1 ? std::atoi(argv[1]) : 1000000;
    sweepkin::Listing entries;
    for (int i = 0; i < count; ++i) {
        // Paths of a real depth, sizes and times in orders of their own.
        const int scrambled = static_cast<int>((static_cast<long long>(i) * 7919) % count);
        entries.Add({"/home/user/projects/folder" + std::to_string(i % 1000) +
                         "/build/objects/File" + std::to_string(scrambled) + ".tmp",
                     scrambled, 1, static_cast<std::uint64_t>(i), 1700000000 + (i % 86400)},
                    sweepkin::FileKind::Temporary);
    }
    std::printf("%d entries, %ld MB with the listing\n", count, PeakMegabytes());

    auto start = std::chrono::steady_clock::now();
    sweepkin::ListingModel model(std::move(entries));
    sweepkin::ListingView view(model);
    QTableView table;
    table.setModel(&view);
    table.resize(800, 600);
    table.show();
    // As the review window opens: by path.
    table.sortByColumn(sweepkin::ListingModel::PathColumn, Qt::AscendingOrder);
    QApplication::processEvents();
    std::printf("open        %.3f s\n", Seconds(start));

    start = std::chrono::steady_clock::now();
    view.sort(sweepkin::ListingModel::SizeColumn, Qt::DescendingOrder);
    QApplication::processEvents();
    std::printf("sort size   %.3f s\n", Seconds(start));

    start = std::chrono::steady_clock::now();
    view.SetFilter(QStringLiteral("FOLDER7/"));
    QApplication::processEvents();
    std::printf("filter      %.3f s (%d shown)\n", Seconds(start), view.rowCount());

    start = std::chrono::steady_clock::now();
    model.SetChecked(view.ShownRows(), false);
    QApplication::processEvents();
    std::printf("check group %.3f s (%lld checked)\n", Seconds(start),
                static_cast<long long>(model.CheckedCount()));

    // A part beyond ASCII is compared as the list shows each path.
    start = std::chrono::steady_clock::now();
    view.SetFilter(QStringLiteral("földer7/"));
    QApplication::processEvents();
    std::printf("filter ö    %.3f s (%d shown)\n", Seconds(start), view.rowCount());

    start = std::chrono::steady_clock::now();
    view.SetFilter(QString());
    QApplication::processEvents();
    std::printf("unfilter    %.3f s\n", Seconds(start));
    std::printf("peak        %ld MB\n", PeakMegabytes());
    return 0;
}
