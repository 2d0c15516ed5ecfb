// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/ScopedEnv.h"
#include "common/ScopedHook.h"
#include "common/TestHome.h"
#include "core/cTx.h"
#include "documents/cAppMap.h"
#include "documents/cMap.h"
#include "execution/cParameters.h"
#include "localization/cLanguages.h"

#include <QtTest>

#include <memory>
#include <optional>

namespace {

// Serialises one map parameter as a JSON record with "name" and "value" fields, the text that
// UpdateParams and DeleteParam take; the deletions in insert pass an empty value.
QString param(const QString &name, const QString &value)
{
    TJson record;
    record.DataSet(QStringLiteral("name"), name);
    record.DataSet(QStringLiteral("value"), value);
    return record.JSonString();
}

} // namespace

class TestParameters : public QObject
{
    Q_OBJECT

private slots:
    // Each test gets a fresh home, and TMP is pinned to /var/keyloft-tmp so {TEMPPATH} has a known
    // value. Each map parameter is there for a case. [site] appears twice to show that the first
    // one wins. {HOMEPATH} shadows the global name. [tmp] has a value holding a global name, to
    // show that values are not expanded again. [empty] has no value.
    void init()
    {
        m_home = std::make_unique<TestHome>();
        m_homePath = m_home->path();
        m_tmp.emplace("TMP", "/var/keyloft-tmp");
        m_map = std::make_unique<TMap>(m_home->file(QStringLiteral("m.keyloft")));
        m_map->UpdateParams(QString(),
                            param(QStringLiteral("[site]"), QStringLiteral("example.org")));
        m_map->UpdateParams(QString(),
                            param(QStringLiteral("[site]"), QStringLiteral("second.org")));
        m_map->UpdateParams(QString(),
                            param(QStringLiteral("{HOMEPATH}"), QStringLiteral("/shadow")));
        m_map->UpdateParams(QString(),
                            param(QStringLiteral("[tmp]"), QStringLiteral("{TEMPPATH}/x")));
        m_map->UpdateParams(QString(), param(QStringLiteral("[empty]"), QString()));
        m_currentMap.emplace(App::setCurrentMap, m_map.get());
    }
    void cleanup()
    {
        // Undoes init in reverse: the current map is released before the map itself is freed, and
        // TMP is restored last.
        m_currentMap.reset();
        // The language table is global; clearing it lets the {LANG} row of the next test see no
        // catalogue.
        App::LanguageTable().clear();
        m_map.reset();
        m_home.reset();
        m_tmp.reset();
    }

    // The relative column gives the expected value. A leading '=' marks the rest as the literal
    // value. Anything else is appended to the home path, so an empty entry means the home itself
    // and "/Desktop" means HOME/Desktop.
    void globalValues_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("relative"); // to the home folder, or absolute
        // The global lookup trims blanks and ignores case: " {os} " gives the same value as {OS}.
        QTest::newRow("os with blanks, lower case")
            << QStringLiteral(" {os} ") << QStringLiteral("=OS-LINUX");
        QTest::newRow("separator") << QStringLiteral("{PATHSEPARATOR}") << QStringLiteral("=/");
        QTest::newRow("home") << QStringLiteral("{HOMEPATH}") << QString();
        QTest::newRow("desktop") << QStringLiteral("{DESKTOPPATH}") << QStringLiteral("/Desktop");
        QTest::newRow("temp") << QStringLiteral("{TEMPPATH}")
                              << QStringLiteral("=/var/keyloft-tmp");
        QTest::newRow("cache") << QStringLiteral("{CACHEPATH}") << QStringLiteral("/.cache");
        QTest::newRow("documents")
            << QStringLiteral("{DOCUMENTSPATH}") << QStringLiteral("/Documents");
        QTest::newRow("downloads")
            << QStringLiteral("{DOWNLOADSPATH}") << QStringLiteral("/Downloads");
        QTest::newRow("camera") << QStringLiteral("{CAMERAPATH}") << QStringLiteral("/Pictures");
        QTest::newRow("ringtones") << QStringLiteral("{RINGTONESPATH}") << QStringLiteral("/Music");
        QTest::newRow("movies") << QStringLiteral("{MOVIESPATH}") << QStringLiteral("/Videos");
        // {SHAREDMUSICPATH} and {PUBLICPATH} give the same folder.
        QTest::newRow("shared") << QStringLiteral("{SHAREDMUSICPATH}") << QStringLiteral("/Public");
        QTest::newRow("public") << QStringLiteral("{PUBLICPATH}") << QStringLiteral("/Public");
        // Empty until a language catalogue is loaded; an unknown name also gives an empty text
        // rather than the name.
        QTest::newRow("language before any catalogue")
            << QStringLiteral("{LANG}") << QStringLiteral("=");
        QTest::newRow("unknown") << QStringLiteral("{SHAREDNOTHING}") << QStringLiteral("=");
    }
    void globalValues()
    {
        QFETCH(QString, key);
        QFETCH(QString, relative);
        // Example: with home /tmp/h, "/Music" expects /tmp/h/Music and "=/" expects just "/".
        const QString expected =
            relative.startsWith(QLatin1Char('=')) ? relative.mid(1) : m_homePath + relative;
        QCOMPARE(App::ParametersGlobalGetValueFromName(key, QString()), expected);
    }

    void userFolderName()
    {
        // The home of a test lives at /tmp/NAME, so element 2 of its documents path is NAME's
        // folder: /tmp/NAME/Documents/ splits into "", "tmp", "NAME", ...
        QCOMPARE(
            App::ParametersGlobalGetValueFromName(QStringLiteral("{USERFOLDERNAME}"), QString()),
            m_homePath.split(QLatin1Char('/')).at(2));
        // The global list has a fixed count of 25 names; adding or removing a global name means
        // changing this number.
        QCOMPARE(App::ParametersGlobalNameList().size(), 25);
    }

    void mapNames()
    {
        // The map list keeps every record in insertion order, duplicates included.
        QCOMPARE(App::ParametersMapNameList(),
                 QStringList({ QStringLiteral("[site]"), QStringLiteral("[site]"),
                               QStringLiteral("{HOMEPATH}"), QStringLiteral("[tmp]"),
                               QStringLiteral("[empty]") }));
        // Lookup returns the first record with the name, so the second [site] value is never
        // reached.
        QCOMPARE(App::ParametersMapGetValueFromName(QStringLiteral("[site]")),
                 QStringLiteral("example.org"));
        // Unlike the global lookup, map names match with case: [SITE] is as unknown as [none].
        QCOMPARE(App::ParametersMapGetValueFromName(QStringLiteral("[SITE]")), QString());
        QCOMPARE(App::ParametersMapGetValueFromName(QStringLiteral("[none]")), QString());
    }

    // The exists column says whether ParameterExists finds any name in the text; both it and
    // ParametersApply match names with case.
    void apply_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("applied");
        QTest::addColumn<bool>("exists");
        QTest::newRow("nothing") << QStringLiteral("plain text") << QStringLiteral("plain text")
                                 << false;
        // {os} stays as written and does not count, though the global lookup alone accepts it.
        QTest::newRow("lower case os") << QStringLiteral("{os}") << QStringLiteral("{os}") << false;
        // Every occurrence is replaced, not just the first.
        QTest::newRow("os") << QStringLiteral("a{OS}b{OS}") << QStringLiteral("aOS-LINUXbOS-LINUX")
                            << true;
        QTest::newRow("map name in other case")
            << QStringLiteral("[SITE]") << QStringLiteral("[SITE]") << false;
        QTest::newRow("first of two")
            << QStringLiteral("https://[site]/") << QStringLiteral("https://example.org/") << true;
        // A map record named like a global one wins: the map's "/shadow" replaces the real home.
        QTest::newRow("map shadows global")
            << QStringLiteral("{HOMEPATH}/a") << QStringLiteral("/shadow/a") << true;
        // A value taken from the map is not expanded again: [tmp] yields {TEMPPATH}/x as written.
        QTest::newRow("not recursive")
            << QStringLiteral("[tmp]") << QStringLiteral("{TEMPPATH}/x") << true;
        // Once {TEMPPATH} is in the text passed in, it is replaced everywhere, including in the
        // value that [tmp] put there.
        QTest::newRow("recursive only when passed in")
            << QStringLiteral("[tmp] {TEMPPATH}")
            << QStringLiteral("/var/keyloft-tmp/x /var/keyloft-tmp") << true;
    }
    void apply()
    {
        QFETCH(QString, text);
        QFETCH(QString, applied);
        QFETCH(bool, exists);
        QCOMPARE(App::ParametersApply(text), applied);
        QCOMPARE(App::ParameterExists(text), exists);
    }

    // Global names apply in the order they are listed in: a value holding a name listed
    // before its own keeps it, one listed after is replaced as well.
    void globalOrder_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("applied");
        // TMP becomes "/t/{OS}". {OS} is listed before {TEMPPATH}, so the typed {OS} is replaced
        // but the one brought in by {TEMPPATH} stays.
        QTest::newRow("listed before")
            << QStringLiteral("{TEMPPATH} {OS}") << QStringLiteral("/t/{OS} OS-LINUX");
        // TMP becomes "/t/{CACHEPATH}"; {CACHEPATH} is listed after {TEMPPATH}, so it replaces
        // both; '~' stands for the home path.
        QTest::newRow("listed after")
            << QStringLiteral("{TEMPPATH} {CACHEPATH}") << QStringLiteral("/t/~/.cache ~/.cache");
    }
    void globalOrder()
    {
        QFETCH(QString, text);
        QFETCH(QString, applied);
        // Sets TMP to "/t/" plus the text after the first blank, e.g. "/t/{OS}"; emplace ends the
        // ScopedEnv from init before setting the new value.
        m_tmp.emplace("TMP", "/t/" + text.section(QLatin1Char(' '), 1).toUtf8());
        QCOMPARE(App::ParametersApply(text), applied.replace(QLatin1Char('~'), m_homePath));
    }

    void withoutMap()
    {
        // Within this scope the current map is null, on top of the hook set in init.
        const ScopedHook<TMap *> noMap(App::setCurrentMap, nullptr);
        QVERIFY(!App::ParameterExists(QStringLiteral("[site]")));
        // Without a map, [site] is left as written and {HOMEPATH} falls back to the real home
        // instead of "/shadow".
        QCOMPARE(App::ParametersApply(QStringLiteral("[site] {HOMEPATH}")),
                 QStringLiteral("[site] ") + m_homePath);
        QVERIFY(App::ParametersMapNameList().isEmpty());
    }

    // ParametersInsert works the other way round from ParametersApply: known values in the text
    // become their names, and each '/' becomes {PATHSEPARATOR}; '~' stands for the home path.
    void insert_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("inserted");
        QTest::newRow("download") << QStringLiteral("~/Downloads/a.zip")
                                  << QStringLiteral("{DOWNLOADSPATH}{PATHSEPARATOR}a.zip");
        // The desktop file comes back as the home name and a plain Desktop folder, not as
        // {DESKTOPPATH}.
        QTest::newRow("desktop file")
            << QStringLiteral("~/Desktop/report.txt")
            << QStringLiteral("{HOMEPATH}{PATHSEPARATOR}Desktop{PATHSEPARATOR}report.txt");
        // The first of the names sharing a value, and before the home folder it lies in.
        QTest::newRow("public file") << QStringLiteral("~/Public/p")
                                     << QStringLiteral("{SHAREDDOWNLOADSPATH}{PATHSEPARATOR}p");
        QTest::newRow("cache") << QStringLiteral("~/.cache/c")
                               << QStringLiteral("{CACHEPATH}{PATHSEPARATOR}c");
        QTest::newRow("temp") << QStringLiteral("/var/keyloft-tmp/t")
                              << QStringLiteral("{TEMPPATH}{PATHSEPARATOR}t");
        // Separators are replaced anywhere, even in the "//" of an address.
        QTest::newRow("url") << QStringLiteral("https://x.org/a")
                             << QStringLiteral(
                                    "https:{PATHSEPARATOR}{PATHSEPARATOR}x.org{PATHSEPARATOR}a");
        QTest::newRow("os name") << QStringLiteral("on OS-LINUX") << QStringLiteral("on {OS}");
        // Map values are replaced as well; with two [site] records, example.org is the first one's
        // value.
        QTest::newRow("map value")
            << QStringLiteral("see example.org") << QStringLiteral("see [site]");
    }
    void insert()
    {
        QFETCH(QString, text);
        QFETCH(QString, inserted);
        text.replace(QLatin1Char('~'), m_homePath);
        // The map's own {HOMEPATH} value would win over the real home; leave it out here.
        m_map->DeleteParam(param(QStringLiteral("{HOMEPATH}"), QString()));
        // [tmp] goes as well, leaving only the two [site] records and [empty] in the map.
        m_map->DeleteParam(param(QStringLiteral("[tmp]"), QString()));
        QCOMPARE(App::ParametersInsert(text), inserted);
        // Round trip: applying the inserted text must give the original back; the map-value row is
        // left out of this check.
        if (!text.contains(QStringLiteral("example.org")))
            QCOMPARE(App::ParametersApply(inserted), text);
    }

private:
    // Optional so that globalOrder can set TMP again and cleanup can restore it.
    std::optional<ScopedEnv> m_tmp;
    // Optional so that cleanup can end the hook before m_map is freed.
    std::optional<ScopedHook<TMap *>> m_currentMap;
    std::unique_ptr<TestHome> m_home;
    std::unique_ptr<TMap> m_map;
    // The home's path, kept for building expected values.
    QString m_homePath;
};

QTEST_GUILESS_MAIN(TestParameters)
#include "tst_parameters.moc"
