// A small installed Linux system in a test's own tree, as a run finds one on a real
// drive: its os-release, dpkg's lists, its etc/, boot/, usr/ and var/lib/ full of
// junk-looking names, recorded files and folders outside them, and a home and
// temporary folders whose junk a run must still take.
#pragma once

#include <string>
#include <vector>

#include "tests/support/temp_tree.h"

namespace sweepkin::testing {

struct FakeSystem {
    // The system's root, relative to the tree, without a "/" at the end.
    std::string root;
    // Entries of the system, relative to its root: never selected, at any level.
    std::vector<std::string> system;
    // Junk beside it, relative to its root, by the kind that selects it.
    std::vector<std::string> temporary, unneeded, installation;
};

// Makes the system at `root` in `tree`, recording its paths in dpkg's lists.
inline FakeSystem MakeFakeSystem(TempTree& tree, const std::string& root) {
    FakeSystem made{root, {}, {}, {}, {}};
    const auto at = [&root](const std::string& relative) { return root + "/" + relative; };
    const auto system = [&](const std::string& relative, long long size) {
        tree.File(at(relative), size);
        made.system.push_back(relative);
    };
    // Debian's os-release is a link into usr/lib.
    tree.File(at("usr/lib/os-release"), 40);
    tree.Link(at("etc/os-release"), "../usr/lib/os-release");
    made.system.push_back("etc/os-release");
    // Entries a run on a Debian root took before it knew the system's files.
    system("etc/.pwd.lock", 0);
    system("etc/sensors.d/.placeholder", 0);
    system("etc/apparmor.d/local/usr.bin.man", 0);
    system("etc/old.bak", 3);
    system("boot/vmlinuz-6.1", 10);
    tree.Link(at("boot/vmlinuz.old"), "vmlinuz-6.1");
    made.system.push_back("boot/vmlinuz.old");
    system("usr/include/python3.11/graminit.h", 0);
    tree.Dir(at("usr/include/c++/12/ext/pb_ds/detail/trie_policy_"));
    made.system.push_back("usr/include/c++/12/ext/pb_ds/detail/trie_policy_");
    system("usr/lib/x.tmp", 3);
    system("usr/share/doc/pkg/changelog.old", 3);
    system("var/lib/foo/x.tmp", 3);
    system("var/lib/foo/empty", 0);

    // Recorded outside the four folders: junk by name, kept as the system's.
    system("opt/app/cache.tmp", 5);
    system("srv/x/data.old", 5);
    tree.Dir(at("srv/pkg_"));
    made.system.push_back("srv/pkg_");
    system("srv/pkg_/data.txt", 5);
    system("var/log/installer.log", 0);
    const std::string info = "var/lib/dpkg/info/";
    tree.File(at("var/lib/dpkg/status"), 0);
    // A diversion: the path, where dpkg moved the file, the package.
    system("opt/app/tool.old", 5);
    std::ofstream(tree.Path(at("var/lib/dpkg/diversions")))
        << "/usr/bin/tool\n/opt/app/tool.old\nlocal-diversion\n";
    for (const auto& [list, lines] : std::vector<std::pair<std::string, std::string>>{
             {"base-files.list",
              "/.\n/etc\n/etc/os-release\n/home\n/tmp\n/var\n/var/tmp\n/var/log\n/usr\n"
              "/usr/lib\n/usr/lib/os-release\n/boot\n/srv\n"},
             {"app:amd64.list",
              "/.\n/opt\n/opt/app\n/opt/app/cache.tmp\n/srv\n/srv/x\n/srv/x/data.old\n"
              "/srv/pkg_\n/srv/pkg_/data.txt\n/var/log/installer.log\n/usr/lib/x.tmp\n"},
             // Not a list: what it names is no record.
             {"app:amd64.md5sums", "0123  home/u/a.tmp\n"},
         }) {
        tree.File(at(info + list), 0);
        std::ofstream(tree.Path(at(info + list))) << lines;
    }

    // What a run still takes: in a home, in recorded folders, and beside recorded
    // files.
    made.temporary = {"home/u/a.tmp", "tmp/t.tmp", "var/tmp/v.tmp", "opt/app/other.tmp",
                      "srv/x/~draft"};
    // Names that begin as a system folder's or a recorded file's do and lead nowhere.
    made.unneeded = {"home/u/b.bak",    "home/u/notes.log",      "var/log/old.log",
                     "srv/x/empty.txt", "opt/app/cache.tmp.old", "etc.old"};
    made.installation = {"home/u/setup.cab", "srv/x/unpack_"};
    for (const auto* kind : {&made.temporary, &made.unneeded, &made.installation})
        for (const std::string& junk : *kind)
            tree.File(at(junk), junk.ends_with(".log") || junk.ends_with(".txt") ? 0 : 4);
    tree.File(at("home/u/doc.txt"), 4);
    return made;
}

}  // namespace sweepkin::testing
