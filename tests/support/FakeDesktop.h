#pragma once

// A fake set of desktop entries for the tests of "open with" and program starts.

#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QStringList>

#include <gtest/gtest.h>

#include "foundation/AppEntry.h"

namespace fakedesktop {

inline void writeTreeFile(const QString& path, const QByteArray& bytes, QFileDevice::Permissions extra = {})
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << qPrintable(path);
    file.write(bytes);
    file.close();
    if (extra)
        file.setPermissions(file.permissions() | extra);
}

// Points the XDG data and configuration folders at a fake set of desktop
// entries whose programs only write down how they were started; the real
// system's entries and applications are never seen.
class FakeDesktop : public ::testing::Test {
protected:
    static QString root() { return testsupport::sandboxDir() + QStringLiteral("/fake-desktop"); }
    static QString launched(const QString& tag) { return root() + QStringLiteral("/launched-") + tag; }

    void SetUp() override
    {
        for (const char* name : {"XDG_DATA_DIRS", "XDG_CONFIG_DIRS", "XDG_CURRENT_DESKTOP", "DBUS_SESSION_BUS_ADDRESS"})
            m_saved.append({name, qgetenv(name), qEnvironmentVariableIsSet(name)});
        QDir(root()).removeRecursively();
        const QString data = root() + QStringLiteral("/data");
        const QString apps = data + QStringLiteral("/applications");
        QDir().mkpath(apps);
        // The type database stays the system's.
        QFile::link(QStringLiteral("/usr/share/mime"), data + QStringLiteral("/mime"));

        const QByteArray recorder = root().toUtf8() + "/bin/record";
        writeTreeFile(root() + QStringLiteral("/bin/record"),
                  "#!/bin/sh\ntag=\"$1\"\nshift\nprintf '%s\\n' \"$@\" > \"" + root().toUtf8()
                      + "/launched-$tag.tmp\"\nmv \"" + root().toUtf8() + "/launched-$tag.tmp\" \"" + root().toUtf8()
                      + "/launched-$tag\"\n",
                  QFileDevice::ExeOwner);
        const auto entry = [&](const QString& file, const QByteArray& body) {
            writeTreeFile(apps + QLatin1Char('/') + file, "[Desktop Entry]\nType=Application\n" + body);
        };
        entry(QStringLiteral("viewer.desktop"), "Name=Photo Viewer\nName[de]=Bildbetrachter\nExec=\"" + recorder
                                                    + "\" viewer \"two words\" %f\nMimeType=image/png;\n");
        entry(QStringLiteral("editor.desktop"),
              "Name=Anvil Editor\nExec=" + recorder + " editor %U\nMimeType=image/png;image/jpeg;\n");
        entry(QStringLiteral("zeta.desktop"), "Name=Zeta\nExec=" + recorder + " zeta %F\nMimeType=image/png\n");
        entry(QStringLiteral("vendor/tool.desktop"), "Name=Beta Tool\nExec=" + recorder + " tool %f\nMimeType=image/png;\n");
        entry(QStringLiteral("hidden.desktop"), "Name=Hidden\nHidden=true\nExec=" + recorder + " hidden %f\nMimeType=image/png;\n");
        entry(QStringLiteral("removed.desktop"), "Name=Removed\nExec=" + recorder + " removed %f\nMimeType=image/png;\n");
        entry(QStringLiteral("files.desktop"), "Name=Files\nExec=" + recorder + " files %U\nMimeType=inode/directory;\n");
        entry(QStringLiteral("texteditor.desktop"), "Name=Text\nExec=" + recorder + " text %f\nMimeType=text/plain;\n");
        writeTreeFile(root() + QStringLiteral("/config/mimeapps.list"),
                  "[Default Applications]\nimage/png=missing.desktop;zeta.desktop;\n"
                  "[Removed Associations]\nimage/png=removed.desktop;\n");

        qputenv("XDG_DATA_DIRS", data.toUtf8());
        qputenv("XDG_CONFIG_DIRS", (root() + QStringLiteral("/config")).toUtf8());
        qunsetenv("XDG_CURRENT_DESKTOP");
    }

    void TearDown() override
    {
        for (const Saved& s : m_saved) {
            if (s.wasSet)
                qputenv(s.name, s.value);
            else
                qunsetenv(s.name);
        }
    }

    static QStringList namesOf(const QList<AppEntry>& apps)
    {
        QStringList names;
        for (const AppEntry& app : apps)
            names << app.name;
        return names;
    }

    static QStringList waitForLaunch(const QString& tag)
    {
        const QString file = launched(tag);
        if (!testsupport::waitUntil([&] { return QFileInfo::exists(file); }))
            return {QStringLiteral("<not launched>")};
        QFile f(file);
        f.open(QIODevice::ReadOnly);
        QStringList lines = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
        lines.removeLast();
        return lines;
    }

private:
    struct Saved {
        const char* name;
        QByteArray value;
        bool wasSet;
    };
    QList<Saved> m_saved;
};

} // namespace fakedesktop
