/*
 * Finds the installed applications that can open a file, ranks them, and starts one of them, by
 * way of XDG desktop entries and mimeapps lists. A query scans the application folders into a
 * table keyed by id, reads the association lists, then walks the file's MIME type from specific to
 * general and collects ids in order of preference. A launch works apart from that table: it reads
 * the one desktop entry again, splits its command line into tokens and puts the files in place of
 * the field codes. No scan result is kept between calls, so each query pays for a full scan and
 * sees the folders as they are at that moment.
 */
#include "foundation/DesktopApplications.h"

#include "foundation/TKRFileManager.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLocale>
#include <QMimeDatabase>
#include <QProcess>
#include <QSet>
#include <QStandardPaths>
#include <QUrl>

namespace foundation {

namespace {

// Desktop entries and mimeapps lists are small; anything larger is no such file.
constexpr qint64 kMaxKeyFileSize = 1024 * 1024;

using KeyGroups = QHash<QString, QHash<QString, QString>>;

// Reads an INI-like key file of the XDG specifications: [group] lines and
// key=value lines; comments and anything else are skipped.
KeyGroups readKeyFile(const QString& path)
{
    KeyGroups groups;
    QFile file(path);
    // A missing file has size 0 and then fails to open, so missing, unreadable and oversized files
    // all give empty groups and callers cannot tell them apart.
    if (file.size() > kMaxKeyFileSize || !file.open(QIODevice::ReadOnly | QIODevice::Text))
        return groups;
    QString group;
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    for (const QString& raw : lines) {
        const QString line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            group = line.mid(1, line.size() - 2);
            continue;
        }
        // A line with no key before the "=", or one that comes before the first group header,
        // belongs nowhere and is dropped.
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq <= 0 || group.isEmpty())
            continue;
        const QString key = line.left(eq).trimmed();
        // The first value of a key wins, even when its group header appears twice. Values are
        // stored with their escapes, because "\;" is resolved differently in a list and in a plain
        // string, and only the reader of the key knows which it is.
        if (!groups[group].contains(key))
            groups[group].insert(key, line.mid(eq + 1).trimmed());
    }
    return groups;
}

// The escapes of a string value: \s \n \t \r \\ (and \; inside lists).
QString unescapeValue(const QString& value, bool inList)
{
    QString out;
    out.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        // A backslash at the very end has nothing to escape and stays as it is.
        if (c != QLatin1Char('\\') || i + 1 == value.size()) {
            out += c;
            continue;
        }
        const QChar next = value.at(++i);
        switch (next.unicode()) {
        case 's': out += QLatin1Char(' '); break;
        case 'n': out += QLatin1Char('\n'); break;
        case 't': out += QLatin1Char('\t'); break;
        case 'r': out += QLatin1Char('\r'); break;
        case '\\': out += QLatin1Char('\\'); break;
        case ';':
            // In a list the escaped semicolon must stay marked, or splitList would take it for a
            // separator.
            if (inList)
                out += QLatin1String("\\;");
            else
                out += QLatin1Char(';');
            break;
        default: out += QLatin1Char('\\'); out += next; break;
        }
    }
    return out;
}

QStringList splitList(const QString& value)
{
    QStringList items;
    QString current;
    // Escapes are resolved first, leaving "\;" as the only pair the loop has to know: "a\;b;c"
    // gives the items "a;b" and "c".
    const QString text = unescapeValue(value, true);
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) == QLatin1Char('\\') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char(';')) {
            current += QLatin1Char(';');
            ++i;
        } else if (text.at(i) == QLatin1Char(';')) {
            // Lists usually end in a semicolon, so empty items are dropped:
            // "text/plain;image/png;" gives two items, not three.
            if (!current.trimmed().isEmpty())
                items << current.trimmed();
            current.clear();
        } else {
            current += text.at(i);
        }
    }
    if (!current.trimmed().isEmpty())
        items << current.trimmed();
    return items;
}

struct DesktopEntry {
    QString path;
    QString name;
    QString icon;
    QString exec;
    QStringList mimeTypes;
};

QString localizedValue(const QHash<QString, QString>& group, const QString& key)
{
    const QString locale = QLocale().name(); // "ll_CC"
    const QString language = locale.section(QLatin1Char('_'), 0, 0);
    // Tried from the narrowest form to the plain key: for de_DE that is Name[de_DE], Name[de],
    // then Name. A key that is present but empty still ends the search.
    for (const QString& candidate : {key + QLatin1Char('[') + locale + QLatin1Char(']'),
                                     key + QLatin1Char('[') + language + QLatin1Char(']'), key}) {
        const auto it = group.constFind(candidate);
        if (it != group.constEnd())
            return unescapeValue(*it, false);
    }
    return {};
}

// An application entry that can be started; hidden and invisible ones are not offered.
std::optional<DesktopEntry> readDesktopEntry(const QString& path)
{
    const KeyGroups groups = readKeyFile(path);
    const auto it = groups.constFind(QStringLiteral("Desktop Entry"));
    if (it == groups.constEnd())
        return std::nullopt;
    const QHash<QString, QString>& group = *it;
    const auto isTrue = [&](const char* key) {
        return group.value(QLatin1String(key)).trimmed() == QLatin1String("true");
    };
    if (group.value(QStringLiteral("Type")) != QLatin1String("Application") || isTrue("Hidden")
        || isTrue("NoDisplay"))
        return std::nullopt;
    DesktopEntry entry;
    entry.path = path;
    entry.exec = unescapeValue(group.value(QStringLiteral("Exec")), false);
    // Without a command line openFiles would have nothing to run, so the entry is not offered at
    // all.
    if (entry.exec.trimmed().isEmpty())
        return std::nullopt;
    entry.name = localizedValue(group, QStringLiteral("Name"));
    // For "/x/viewer.desktop" without a name this gives "viewer".
    if (entry.name.isEmpty())
        entry.name = QFileInfo(path).completeBaseName();
    entry.icon = localizedValue(group, QStringLiteral("Icon"));
    entry.mimeTypes = splitList(group.value(QStringLiteral("MimeType")));
    return entry;
}

// Every installed entry by desktop-file id; an earlier data folder hides a later one.
struct Installed {
    QHash<QString, DesktopEntry> byId;
    QStringList order; // ids in data-folder order, then by name
};

Installed installedEntries()
{
    Installed installed;
    QSet<QString> seen;
    const QStringList folders = QStandardPaths::standardLocations(QStandardPaths::ApplicationsLocation);
    for (const QString& folder : folders) {
        const QDir root(folder);
        QStringList ids;
        QHash<QString, QString> paths;
        QDirIterator it(folder, {QStringLiteral("*.desktop")}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            // The id is the path below the data folder with dashes for slashes, the form mimeapps
            // lists use: "office/writer.desktop" becomes "office-writer.desktop".
            const QString id = root.relativeFilePath(path).replace(QLatin1Char('/'), QLatin1Char('-'));
            if (seen.contains(id))
                continue;
            // The id is marked before the entry is read, so a hidden or unusable entry in an
            // earlier folder also masks a usable one of the same id in a later folder.
            seen.insert(id);
            ids << id;
            paths.insert(id, path);
        }
        // The directory iterator promises no order; sorting keeps the ranking the same from run to
        // run.
        ids.sort();
        for (const QString& id : std::as_const(ids)) {
            if (auto entry = readDesktopEntry(paths.value(id))) {
                // byId and order receive the same ids together, so every id in order can be looked
                // up in byId.
                installed.byId.insert(id, *entry);
                installed.order << id;
            }
        }
    }
    return installed;
}

struct MimeAppsLists {
    QList<QHash<QString, QStringList>> defaults; // one per file, highest precedence first
    QHash<QString, QStringList> added;           // merged in precedence order
    QHash<QString, QSet<QString>> removed;
};

MimeAppsLists readMimeAppsLists()
{
    QStringList desktops;
    for (const QString& d : qEnvironmentVariable("XDG_CURRENT_DESKTOP").split(QLatin1Char(':'), Qt::SkipEmptyParts))
        desktops << d.toLower();
    QStringList files;
    // The order of files is their precedence. With XDG_CURRENT_DESKTOP set to "A:B", each folder
    // gives a-mimeapps.list, b-mimeapps.list and then the general mimeapps.list.
    const auto addFolder = [&](const QString& folder) {
        for (const QString& desktop : std::as_const(desktops))
            files << folder + QLatin1Char('/') + desktop + QStringLiteral("-mimeapps.list");
        files << folder + QStringLiteral("/mimeapps.list");
    };
    // Configuration folders go in before the application folders, so lists kept there outrank
    // those lying beside the desktop entries.
    for (const QString& folder : QStandardPaths::standardLocations(QStandardPaths::GenericConfigLocation))
        addFolder(folder);
    for (const QString& folder : QStandardPaths::standardLocations(QStandardPaths::ApplicationsLocation))
        addFolder(folder);

    MimeAppsLists lists;
    for (const QString& file : std::as_const(files)) {
        if (!QFileInfo::exists(file))
            continue;
        const KeyGroups groups = readKeyFile(file);
        QHash<QString, QStringList> defaults;
        for (auto it = groups.value(QStringLiteral("Default Applications")).cbegin();
             it != groups.value(QStringLiteral("Default Applications")).cend(); ++it)
            defaults.insert(it.key(), splitList(it.value()));
        // Defaults stay separate per file so that associate can try one whole file, under all
        // names of a type, before it turns to the next.
        lists.defaults << defaults;
        const auto added = groups.value(QStringLiteral("Added Associations"));
        for (auto it = added.cbegin(); it != added.cend(); ++it)
            lists.added[it.key()] += splitList(it.value());
        // Removals of all files are pooled by type name. In associate they filter added and
        // declared applications, while a default is not checked against them.
        const auto removed = groups.value(QStringLiteral("Removed Associations"));
        for (auto it = removed.cbegin(); it != removed.cend(); ++it) {
            for (const QString& id : splitList(it.value()))
                lists.removed[it.key()].insert(id);
        }
    }
    return lists;
}

// The file's type followed by every type it derives from, most specific first.
QList<QMimeType> typeChain(const QString& filePath)
{
    const QMimeDatabase db;
    const QMimeType type = db.mimeTypeForFile(TKRFileManager::resolveAliasPath(filePath));
    QList<QMimeType> chain{type};
    for (const QString& ancestor : type.allAncestors()) {
        const QMimeType parent = db.mimeTypeForName(ancestor);
        if (parent.isValid())
            chain << parent;
    }
    return chain;
}

QStringList namesOf(const QMimeType& type)
{
    // Lists and desktop entries may name a type by an old alias, so lookups go through all its
    // names, the canonical one first.
    return QStringList{type.name()} + type.aliases();
}

struct Association {
    QString defaultId;
    QStringList ids; // every application that opens the file, by preference
};

// Each type in the chain adds its applications behind those of the more specific types: first the
// added associations, then the entries that declare the type themselves. The ids in the result are
// all installed and free of duplicates, so callers can look them up in byId unchecked.
Association associate(const QString& filePath, const Installed& installed)
{
    const MimeAppsLists lists = readMimeAppsLists();
    const QMimeDatabase db;
    Association result;
    QSet<QString> taken;
    const auto take = [&](const QString& id) {
        // Lists can name applications that are no longer installed; these are passed over. An id
        // met again keeps its earlier, better place.
        if (installed.byId.contains(id) && !taken.contains(id)) {
            taken.insert(id);
            result.ids << id;
        }
    };
    for (const QMimeType& type : typeChain(filePath)) {
        const QStringList names = namesOf(type);
        // Removals count for the current type only. An application removed for text/x-csrc can
        // still come in through text/plain if it declares that type.
        QSet<QString> removed;
        for (const QString& name : names)
            removed += lists.removed.value(name);
        // The first installed default wins, and a more general type is asked only when the more
        // specific ones gave none. A default that is not installed does not end the search.
        if (result.defaultId.isEmpty()) {
            for (const auto& defaults : lists.defaults) {
                for (const QString& name : names) {
                    for (const QString& id : defaults.value(name)) {
                        if (result.defaultId.isEmpty() && installed.byId.contains(id))
                            result.defaultId = id;
                    }
                }
            }
        }
        for (const QString& name : names) {
            for (const QString& id : lists.added.value(name)) {
                if (!removed.contains(id))
                    take(id);
            }
        }
        for (const QString& id : installed.order) {
            if (removed.contains(id) || taken.contains(id))
                continue;
            for (const QString& declared : installed.byId.value(id).mimeTypes) {
                // The database resolves aliases, so an entry that declares an alias still matches
                // the canonical type.
                const QMimeType declaredType = db.mimeTypeForName(declared);
                if (declared == type.name() || (declaredType.isValid() && declaredType.name() == type.name())) {
                    take(id);
                    break;
                }
            }
        }
    }
    // With no usable default configured, the best-ranked application takes that role.
    if (result.defaultId.isEmpty() && !result.ids.isEmpty())
        result.defaultId = result.ids.first();
    if (!result.defaultId.isEmpty()) {
        // The default may already stand further down or may come from the defaults lists alone;
        // removing it and then prepending puts it first exactly once in both cases.
        result.ids.removeAll(result.defaultId);
        result.ids.prepend(result.defaultId);
    }
    return result;
}

AppEntry appEntry(const DesktopEntry& entry)
{
    AppEntry app;
    app.url = QUrl::fromLocalFile(entry.path);
    app.name = entry.name;
    // An icon is either an absolute file path or a name to look up in the icon theme; without one
    // the image stays null.
    if (QFileInfo(entry.icon).isAbsolute())
        app.image = QIcon(entry.icon);
    else if (!entry.icon.isEmpty())
        app.image = QIcon::fromTheme(entry.icon);
    return app;
}

// The Exec line split into arguments by the desktop-entry quoting rules;
// nullopt for an unterminated quote.
std::optional<QStringList> splitExec(const QString& exec)
{
    QStringList args;
    QString current;
    bool inToken = false;
    for (qsizetype i = 0; i < exec.size(); ++i) {
        const QChar c = exec.at(i);
        if (c == QLatin1Char('"')) {
            // A quoted part joins the text that touches it: a"b c"d is the single token "ab cd".
            inToken = true;
            bool closed = false;
            for (++i; i < exec.size(); ++i) {
                const QChar q = exec.at(i);
                // Inside quotes a backslash escapes only these four characters and is literal
                // before others. This is the second level of escaping, after unescapeValue: "\\$x"
                // in the file arrives here as "\$x" and ends as $x.
                if (q == QLatin1Char('\\') && i + 1 < exec.size()
                    && QStringLiteral("\"`$\\").contains(exec.at(i + 1))) {
                    current += exec.at(++i);
                } else if (q == QLatin1Char('"')) {
                    closed = true;
                    break;
                } else {
                    current += q;
                }
            }
            if (!closed)
                return std::nullopt;
        } else if (c.isSpace()) {
            if (inToken)
                args << current;
            current.clear();
            inToken = false;
        } else {
            current += c;
            inToken = true;
        }
    }
    if (inToken)
        args << current;
    return args;
}

// One command line of the entry for the given files (field codes replaced).
QStringList expandExec(const QStringList& tokens, const DesktopEntry& entry, const QStringList& files)
{
    QStringList urls;
    for (const QString& f : files)
        urls << QUrl::fromLocalFile(f).toString(QUrl::FullyEncoded);
    QStringList args;
    for (const QString& token : tokens) {
        // As whole tokens, %F and %U grow into one argument per file, and into none when there are
        // no files.
        if (token == QLatin1String("%F")) {
            args += files;
            continue;
        }
        if (token == QLatin1String("%U")) {
            args += urls;
            continue;
        }
        if (token == QLatin1String("%i")) {
            // %i stands for two separate arguments, or for none when the entry has no icon.
            if (!entry.icon.isEmpty())
                args << QStringLiteral("--icon") << entry.icon;
            continue;
        }
        QString out;
        bool onlyCodes = true;
        for (qsizetype i = 0; i < token.size(); ++i) {
            if (token.at(i) != QLatin1Char('%') || i + 1 == token.size()) {
                out += token.at(i);
                onlyCodes = false;
                continue;
            }
            switch (token.at(++i).unicode()) {
            case '%': out += QLatin1Char('%'); onlyCodes = false; break;
            // Within a longer token even %F and %U take only the first file, since a single
            // argument is being built. With no files the code adds nothing.
            case 'f': case 'F': out += files.value(0); break;
            case 'u': case 'U': out += urls.value(0); break;
            case 'c': out += entry.name; break;
            case 'k': out += entry.path; break;
            default: break; // deprecated and unknown codes are dropped
            }
        }
        // With no file a bare "%f" comes to nothing and is left out, so the program gets no empty
        // argument; "--file=%f" still passes "--file=".
        if (!out.isEmpty() || !onlyCodes)
            args << out;
    }
    return args;
}

} // namespace

std::optional<AppEntry> DesktopApplications::defaultApplication(const QString& filePath)
{
    const Installed installed = installedEntries();
    const Association association = associate(filePath, installed);
    if (association.defaultId.isEmpty())
        return std::nullopt;
    return appEntry(installed.byId.value(association.defaultId));
}

QList<AppEntry> DesktopApplications::applicationsForFile(const QString& filePath)
{
    const Installed installed = installedEntries();
    const Association association = associate(filePath, installed);
    QList<AppEntry> apps;
    for (const QString& id : association.ids)
        apps << appEntry(installed.byId.value(id));
    return apps;
}

bool DesktopApplications::openFiles(const QString& applicationPath, const QStringList& filePaths)
{
    // The path is that of the desktop entry, as in AppEntry's url, not that of a program. Entries
    // that readDesktopEntry rejects, hidden ones among them, cannot be started here either.
    const std::optional<DesktopEntry> entry = readDesktopEntry(applicationPath);
    if (!entry)
        return false;
    // The line is split before file names go in, and no shell is involved, so spaces or quotes in
    // a file name cannot break an argument apart.
    const std::optional<QStringList> tokens = splitExec(entry->exec);
    if (!tokens || tokens->isEmpty())
        return false;
    QString program = tokens->first();
    // A bare program name is searched in PATH, and the result is empty when it is not found. An
    // absolute path is not checked here; a wrong one shows up when the start fails.
    if (!QFileInfo(program).isAbsolute())
        program = QStandardPaths::findExecutable(program);
    if (program.isEmpty())
        return false;
    // An entry that takes a single file is started once per file.
    const bool single = !tokens->contains(QLatin1String("%F")) && !tokens->contains(QLatin1String("%U"))
        && (entry->exec.contains(QLatin1String("%f")) || entry->exec.contains(QLatin1String("%u")));
    QList<QStringList> runs;
    // For two files, "viewer %f" gives two runs of one file each, while "viewer %F" gives one run
    // with both. An empty list still gives one run, which starts the application without a file.
    if (single && filePaths.size() > 1) {
        for (const QString& file : filePaths)
            runs << QStringList{file};
    } else {
        runs << filePaths;
    }
    bool ok = true;
    for (const QStringList& files : std::as_const(runs)) {
        const QStringList args = expandExec(tokens->mid(1), *entry, files);
        // The start stands before "&& ok" so that one failure does not keep the remaining files
        // from being tried. True means every process was started, not that the application managed
        // to open its file.
        ok = QProcess::startDetached(program, args, QDir::homePath()) && ok;
    }
    return ok;
}

} // namespace foundation
