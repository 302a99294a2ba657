// Reads every #include under a source tree and reports each one that breaks the
// folder layering: model folders are strictly ordered and never reach a ui/
// folder or the UI band; the UI band is ordered too, its peers (folders of one
// band line) never use one another; the application's folders are ordered
// above all of it; only ui/ folders, the UI band and the application may use
// QtWidgets. The folders and their order come from the layers file
// (src/layers.txt), the same list CMake builds the libraries from. A path
// belongs to the longest folder it lies in ("autolayout/organizer/X.h" to
// autolayout/organizer, not to autolayout).
//
//   vz_check_layering <layers file> <src folder> [QtWidgets include folder]
//
// Exit status 0 when clean, 1 on any violation (each printed as file:line: why).

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The folders of the layers file: model folders lowest first, the UI band
// lowest line first, the application's folders lowest first.
struct BandFolder {
    std::string folder;
    int level = 0; // the band line it is on, 0 the lowest
};
std::vector<std::string> s_model;
std::vector<BandFolder> s_band;
std::vector<std::string> s_app;

// Lines "<kind> <folder>", a band line "band <folder> [<peer>...]"; blank
// lines and lines starting with "#" are skipped.
bool readLayers(const fs::path& file)
{
    std::ifstream in(file);
    if (!in)
        return false;
    std::string line;
    int lineNo = 0;
    int bandLines = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream words(line);
        std::string kind;
        std::vector<std::string> folders;
        words >> kind;
        for (std::string folder; words >> folder;)
            folders.push_back(folder);
        if (folders.empty() || (kind != "band" && folders.size() > 1)) {
            std::cerr << file.string() << ":" << lineNo << ": expected \"<kind> <folder>\"\n";
            return false;
        }
        if (kind == "model")
            s_model.push_back(folders.front());
        else if (kind == "band") {
            for (const auto& folder : folders)
                s_band.push_back({folder, bandLines});
            ++bandLines;
        } else if (kind == "app")
            s_app.push_back(folders.front());
        else {
            std::cerr << file.string() << ":" << lineNo << ": unknown kind \"" << kind << "\"\n";
            return false;
        }
    }
    return !s_model.empty();
}

struct Place {
    enum Kind { Model, ModelUi, Band, App, Unknown } kind = Unknown;
    int level = -1;           // index in s_model for Model / ModelUi, the band line for Band, index in s_app for App
    std::string folder;       // e.g. "model/objects" or "model/objects/ui"
};

bool startsWithFolder(const std::string& path, const std::string& folder)
{
    return path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0
        && path[folder.size()] == '/';
}

// Classifies a path relative to src/ (a file or an include target) by the
// longest folder it lies in, so that "model/objects" wins over "model" and
// "autolayout/organizer" over "autolayout".
std::optional<Place> classify(const std::string& rel)
{
    std::optional<Place> best;
    const auto consider = [&](Place::Kind kind, const std::string& folder, int level) {
        if (!startsWithFolder(rel, folder) || (best && best->folder.size() >= folder.size()))
            return;
        Place p;
        p.kind = kind;
        p.level = level;
        p.folder = folder;
        best = p;
    };
    for (int i = 0; i < int(s_model.size()); ++i)
        consider(Place::Model, s_model[i], i);
    for (const auto& band : s_band)
        consider(Place::Band, band.folder, band.level);
    for (int i = 0; i < int(s_app.size()); ++i)
        consider(Place::App, s_app[i], i);
    if (best && best->kind == Place::Model && rel.compare(best->folder.size() + 1, 3, "ui/") == 0) {
        best->kind = Place::ModelUi;
        best->folder += "/ui";
    }
    return best;
}

std::string describe(const Place& p)
{
    switch (p.kind) {
    case Place::Model: return "model folder " + p.folder;
    case Place::ModelUi: return "ui folder " + p.folder;
    case Place::Band: return "UI band folder " + p.folder;
    case Place::App: return "application folder " + p.folder;
    default: return "an unknown folder";
    }
}

// Why `from` may not include `to`, or empty when it may.
std::string refusal(const Place& from, const Place& to)
{
    switch (from.kind) {
    case Place::App:
        if (to.kind == Place::App && to.level > from.level)
            return "an application folder includes " + describe(to) + " above it";
        return {};
    case Place::Band:
        if (to.kind == Place::App)
            return "the UI band includes " + describe(to);
        if (to.kind != Place::Band || to.folder == from.folder)
            return {};
        if (to.level > from.level)
            return "a UI band folder includes " + describe(to) + " above it";
        if (to.level == from.level)
            return "a UI band folder includes its peer " + describe(to);
        return {};
    case Place::ModelUi:
        if (to.kind == Place::Band || to.kind == Place::App)
            return "a ui folder includes " + describe(to);
        if (to.level > from.level)
            return "a ui folder includes " + describe(to) + " above its own level";
        return {};
    case Place::Model:
        if (to.kind == Place::ModelUi || to.kind == Place::Band || to.kind == Place::App)
            return "a model folder includes " + describe(to);
        if (to.level > from.level)
            return "a model folder includes " + describe(to) + " above it";
        return {};
    default:
        return {};
    }
}

std::set<std::string> widgetHeaders(const fs::path& dir)
{
    std::set<std::string> names;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(dir, ec))
        names.insert(e.path().filename().string());
    return names;
}

bool isWidgetsInclude(const std::string& target, const std::set<std::string>& widgets)
{
    if (target == "QtWidgets" || target.rfind("QtWidgets/", 0) == 0)
        return true;
    return widgets.count(target) > 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::cerr << "usage: vz_check_layering <layers file> <src folder> [QtWidgets include folder]\n";
        return 2;
    }
    if (!readLayers(argv[1])) {
        std::cerr << "no layers read from " << argv[1] << "\n";
        return 2;
    }
    const fs::path root = fs::path(argv[2]);
    if (!fs::is_directory(root)) {
        std::cerr << "not a folder: " << root << "\n";
        return 2;
    }
    std::set<std::string> widgets;
    if (argc > 3 && argv[3][0] != '\0')
        widgets = widgetHeaders(argv[3]);

    std::vector<fs::path> files;
    for (const auto& e : fs::recursive_directory_iterator(root)) {
        if (!e.is_regular_file())
            continue;
        const auto ext = e.path().extension().string();
        if (ext == ".h" || ext == ".cpp" || ext == ".hpp" || ext == ".inc")
            files.push_back(e.path());
    }
    std::sort(files.begin(), files.end());

    const std::regex includeRe(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
    int violations = 0;
    for (const auto& file : files) {
        const std::string rel = fs::relative(file, root).generic_string();
        const auto from = classify(rel);
        if (!from)
            continue;
        const bool mayUseWidgets = from->kind != Place::Model;
        std::ifstream in(file);
        std::string line;
        int lineNo = 0;
        while (std::getline(in, line)) {
            ++lineNo;
            std::smatch m;
            if (!std::regex_search(line, m, includeRe))
                continue;
            const std::string target = m[2];
            std::string why;
            if (m[1] == "<") {
                if (!mayUseWidgets && isWidgetsInclude(target, widgets))
                    why = "QtWidgets header <" + target + "> outside ui folders and the UI band";
            } else if (const auto to = classify(target)) {
                why = refusal(*from, *to);
            }
            if (!why.empty()) {
                std::cout << rel << ":" << lineNo << ": " << why << "\n";
                ++violations;
            }
        }
    }
    if (violations) {
        std::cout << "FAILED: " << violations << " layering violation(s)\n";
        return 1;
    }
    return 0;
}
