/*
 * Tests reading and writing the program's INI settings file, and the file-saving helpers behind
 * it. A fixture points the settings folder at a fresh temporary folder and installs a RecordingUi
 * to capture message boxes, and tests reset the global settings record before calling loadSettings
 * or saveSettings. Reading checks every value against its key's rules and default; writing keeps
 * other sections, comments, unknown keys, the encoding and the line ends, and pads numeric keys to
 * fixed widths. Later tests cover an unreadable file, paths that are not files, copies left by a
 * killed save and an unwritable folder.
 */
#include "RecordingUi.h"
#include "app/Settings.h"
#include "data/Paths.h"
#include "data/TextFiles.h"
#include "exchange/FtpTransfer.h"
#include "exchange/Import.h"
#include "platform/Profile.h"
#include "platform/SaveFile.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <csignal>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

// Readable failures.
inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

namespace {

// Each test gets its own temporary settings folder and message recorder, so files and boxes from
// one test never reach another.
class Settings : public ::testing::Test {
protected:
    void SetUp() override {
        m_dir = new QTemporaryDir;
        setSettingsFolder(m_dir->path());
        m_ui = new RecordingUi;
        // settings is a global shared by every test, so it is reset to a default SettingsRecord
        // here.
        settings = SettingsRecord{};
    }

    void TearDown() override {
        // The recorder goes first; deleting the QTemporaryDir removes the folder with every file
        // the test left in it.
        delete m_ui;
        delete m_dir;
    }

    // Writes the text as UTF-8, replacing any earlier file; the encoding tests write their bytes
    // directly instead.
    void writeIni(const QString& text) {
        QFile f(settingsFilePath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text.toUtf8());
    }

    QString iniText() {
        QFile f(settingsFilePath());
        f.open(QIODevice::ReadOnly);
        return QString::fromUtf8(f.readAll());
    }

    QTemporaryDir* m_dir = nullptr;
    RecordingUi* m_ui = nullptr;
};

TEST_F(Settings, NoFileGivesDefaults) {
    // Non-default values are set first, so the test proves that loading without a file writes
    // every default rather than leaving fields alone.
    settings.firstTime = QStringLiteral("N");
    settings.mdiWidth = QStringLiteral("1    ");
    EXPECT_TRUE(loadSettings());
    EXPECT_EQ(settings.firstTime, QStringLiteral("Y"));
    EXPECT_EQ(settings.statusBar, QStringLiteral("Y"));
    EXPECT_EQ(settings.toolBar, QStringLiteral("Y"));
    EXPECT_EQ(settings.mdiWidth, QStringLiteral("10455"));
    // Numeric keys are held as five-character fields padded with spaces, so 105 becomes "105  ";
    // 10455 fills the width exactly.
    EXPECT_EQ(settings.mdiLeft, QStringLiteral("105  "));
    EXPECT_EQ(settings.mdiTop, QStringLiteral("105  "));
    EXPECT_EQ(settings.mdiHeight, QStringLiteral("7920 "));
    EXPECT_EQ(settings.mdiState, QStringLiteral("2"));
    EXPECT_EQ(settings.splitterLeft, QStringLiteral("2520 "));
    EXPECT_TRUE(m_ui->boxes.isEmpty());
    // A missing file is not an error: no box, and the error flag stays N.
    EXPECT_EQ(fileErrorFlag, QStringLiteral("N"));
}

TEST_F(Settings, ValuesAreCheckedOnReading) {
    struct Case {
        const char* name;
        QString key;
        QString written;
        QString expected;
    };
    // Only an upper-case N reads as N: y and Yes give Y, and a lower-case n falls back to Y.
    // Numbers are cut to five characters before the range check, so 123456 gives 12345, while
    // 40000 is above 32767 and gives the default; MDI State keeps 0 but not 3.
    const Case cases[] = {
        {"lower-case y", "First Time", "y", "Y"},
        {"Yes cut to Y", "First Time", "Yes", "Y"},
        {"N kept", "Status Bar", "N", "N"},
        {"lower-case n", "Tool Bar", "n", "Y"},
        {"width above 32767", "MDI Width", "40000", "10455"},
        {"six digits cut", "MDI Width", "123456", "12345"},
        {"negative left", "MDI Left", "-300", "-300 "},
        {"not a number", "MDI Top", "abc", "105  "},
        {"padded number", "MDI Height", "  900  ", "900  "},
        {"state 3", "MDI State", "3", "2"},
        {"state x", "MDI State", "x", "2"},
        {"state 0", "MDI State", "0", "0"},
        {"empty splitter", "Splitter Left", "", "2520 "},
        {"quoted value", "Splitter Left", "\"3100\"", "3100 "},
        // Texts that read as numbers but are none: the key's default, not a window of no size.
        {"nan width", "MDI Width", "nan", "10455"},
        {"NaN height", "MDI Height", "NaN", "7920 "},
        {"inf left", "MDI Left", "inf", "105  "},
        {"-inf top", "MDI Top", "-inf", "105  "},
        {"nan splitter", "Splitter Left", "nan", "2520 "},
        {"nan state", "MDI State", "nan", "2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        settings = SettingsRecord{};
        // Key and section names match whatever their case.
        writeIni(QStringLiteral("[Other]\n%1=N\n\n[quorvanti]\n%2=%3\n").arg(c.key, c.key.toUpper(), c.written));
        EXPECT_TRUE(loadSettings());
        const QMap<QString, QString> fields = {
            {"First Time", settings.firstTime},       {"Status Bar", settings.statusBar},
            {"Tool Bar", settings.toolBar},           {"MDI Width", settings.mdiWidth},
            {"MDI Left", settings.mdiLeft},           {"MDI Top", settings.mdiTop},
            {"MDI Height", settings.mdiHeight},       {"MDI State", settings.mdiState},
            {"Splitter Left", settings.splitterLeft},
        };
        // Only the written key is checked; the reset above leaves every other field at its
        // default.
        EXPECT_EQ(fields.value(c.key), c.expected);
    }
}

TEST_F(Settings, WrittenAtFixedWidthsAndReadBack) {
    // A comment, another section with a key the program also uses, and an unknown key in its own
    // section must all survive the save.
    writeIni(QStringLiteral("; kept\n[Elsewhere]\nMDI Top=1\n[Quorvanti]\nFirst Time=Y\nExtra=keep me\n"));
    ASSERT_TRUE(loadSettings());
    settings.statusBar = QStringLiteral("N");
    // twipsField cuts the fraction toward zero and pads: 10455.5 gives 10455 and -45.7 gives "-45
    // ".
    settings.mdiTop = twipsField(105);
    settings.mdiWidth = twipsField(10455.5);
    settings.mdiLeft = twipsField(-45.7);
    ASSERT_TRUE(saveSettings());
    const QString text = iniText();
    // Existing keys are rewritten where they stand and missing ones appended in the program's
    // fixed order, download keys last; First Time is saved as N although the file held Y and the
    // test did not change it.
    EXPECT_EQ(text, QStringLiteral("; kept\n[Elsewhere]\nMDI Top=1\n[Quorvanti]\nFirst Time=N\nExtra=keep me\n"
                                   "Status Bar=N\nTool Bar=Y\nMDI Top=105  \nMDI Left=-45  \nMDI Height=7920 \n"
                                   "MDI Width=10455\nMDI State=2\nSplitter Left=2520 \n"
                                   "Download Server=download.quorvanti.invalid\n"
                                   "Download Folder=/quorvanti/download/2002/\n"));
    // Reloading into a reset record shows the fixed-width text reads back to the same fields.
    settings = SettingsRecord{};
    ASSERT_TRUE(loadSettings());
    EXPECT_EQ(settings.firstTime, QStringLiteral("N"));
    EXPECT_EQ(settings.statusBar, QStringLiteral("N"));
    EXPECT_EQ(settings.mdiLeft, QStringLiteral("-45  "));
}

TEST_F(Settings, TheDownloadServerIsReadFromTheFile) {
    // Spaces round the server are trimmed, and the folder gains a leading and a trailing slash.
    writeIni(QStringLiteral("[Quorvanti]\nDownload Server= files.example.org:2121 \nDownload Folder=series/2024\n"));
    ASSERT_TRUE(loadSettings());
    EXPECT_EQ(downloadHost(), QStringLiteral("files.example.org:2121"));
    EXPECT_EQ(downloadFolder(), QStringLiteral("/series/2024/"));
    ASSERT_TRUE(saveSettings());
    EXPECT_TRUE(iniText().contains(QStringLiteral("Download Server=files.example.org:2121\n"
                                                  "Download Folder=/series/2024/\n")));
    // As a Windows editor saves it: a byte order mark, and 8-bit text on another line.
    {
        QFile f(settingsFilePath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // The first three bytes are the UTF-8 byte order mark; the lone 0xE9 byte is not valid
        // UTF-8, and the reader takes it as the 8-bit character é, as the expected folder shows.
        f.write("\xEF\xBB\xBF[Quorvanti]\r\nDownload Server=files.example.org\r\nDownload Folder=/s\xE9ries\r\n");
    }
    ASSERT_TRUE(loadSettings());
    EXPECT_EQ(downloadHost(), QStringLiteral("files.example.org"));
    EXPECT_EQ(downloadFolder(), QString::fromUtf8("/s\u00e9ries/"));
    // Empty values fall back to the defaults.
    writeIni(QStringLiteral("[Quorvanti]\nDownload Server=\nDownload Folder=\n"));
    ASSERT_TRUE(loadSettings());
    EXPECT_EQ(downloadHost(), QStringLiteral("download.quorvanti.invalid"));
    EXPECT_EQ(downloadFolder(), QStringLiteral("/quorvanti/download/2002/"));
}

// As editors save it (Notepad's UTF-16 with CR LF among them): read, and written back in its own encoding and
// line ends, other programs' sections kept.
TEST_F(Settings, AFileAsEditorsSaveItIsReadAndWrittenBackAlike) {
    // The lines hold non-ASCII characters, the euro sign among them, so how each encoding was kept
    // shows in the bytes written back.
    const QStringList lines = {"[Other]", "Name=Gr\u00fc\u00dfe \u20ac", "[Quorvanti]", "First Time=N",
                               "MDI Width=9000"};
    // Each key the program writes after the one that was there, in its order.
    const QStringList written =
        lines.mid(0, 4) + QString("MDI Width=9000 |Status Bar=Y|Tool Bar=Y|MDI Top=105  |MDI Left=105  |MDI "
                                  "Height=7920 |MDI State=2|Splitter Left=2520 |Download "
                                  "Server=download.quorvanti.invalid|Download Folder=/quorvanti/download/2002/")
                              .split('|');
    // Encodes without a byte order mark; the cases below put the mark in front themselves.
    const auto utf16 = [](QStringEncoder::Encoding e, const QString& text) {
        return QByteArray(QStringEncoder(e)(text));
    };
    // Latin-1 has no euro sign, so toLatin1 yields '?' for it, which is replaced by 0x80, the
    // euro's byte in Windows-1252; no other '?' occurs in the lines.
    const auto cp1252 = [](const QString& text) { return text.toLatin1().replace('?', '\x80'); };
    // Each case gives an encoder, the line end to join with and whether the last line ends; the
    // saved file must use the same encoding and line end, and always ends its last line, even
    // where the original did not.
    const struct {
        const char* name;
        std::function<QByteArray(const QString&)> encode;
        QString lineEnd;
        bool lastLineEnded;
    } cases[] = {
        {"UTF-8, LF", [](const QString& t) { return t.toUtf8(); }, "\n", true},
        {"UTF-8 with a mark, CR LF", [](const QString& t) { return "\xEF\xBB\xBF" + t.toUtf8(); }, "\r\n", true},
        {"Notepad's UTF-16 LE, CR LF", [&](const QString& t) { return "\xFF\xFE" + utf16(QStringEncoder::Utf16LE, t); },
         "\r\n", true},
        {"UTF-16 BE, CR", [&](const QString& t) { return "\xFE\xFF" + utf16(QStringEncoder::Utf16BE, t); }, "\r", true},
        {"Windows-1252, CR LF, no last line end", cp1252, "\r\n", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        {
            QFile f(settingsFilePath());
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(c.encode(lines.join(c.lineEnd) + (c.lastLineEnded ? c.lineEnd : QString())));
        }
        settings = SettingsRecord{};
        ASSERT_TRUE(loadSettings());
        EXPECT_EQ(settings.firstTime, QStringLiteral("N"));
        // 9000 reads back as the five-character field "9000 ", which the save then writes in place
        // of MDI Width=9000.
        EXPECT_EQ(settings.mdiWidth, QStringLiteral("9000 "));
        ASSERT_TRUE(saveSettings());
        QFile f(settingsFilePath());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), c.encode(written.join(c.lineEnd) + c.lineEnd));
        EXPECT_TRUE(m_ui->boxes.isEmpty());
    }
}

TEST_F(Settings, MeasuresAreHeldWithinTheKeys) {
    // Values are clamped to what fits five characters: above 32767 gives 32767, and far below zero
    // gives -9999; 32767.9 loses its fraction and 0 is padded.
    EXPECT_EQ(twipsField(123456), QStringLiteral("32767"));
    EXPECT_EQ(twipsField(32767.9), QStringLiteral("32767"));
    EXPECT_EQ(twipsField(-123456), QStringLiteral("-9999"));
    EXPECT_EQ(twipsField(0), QStringLiteral("0    "));
    // fixedWidth cuts a longer text to the width, here one character.
    EXPECT_EQ(fixedWidth(QStringLiteral("Yes"), 1), QStringLiteral("Y"));
}

TEST_F(Settings, FolderKeepsItsCase) {
    // The folder does not exist yet: the save creates it and keeps its mixed case instead of
    // upper-casing it.
    const QString folder = m_dir->filePath(QStringLiteral("MiXed/Case Folder"));
    setSettingsFolder(folder);
    EXPECT_EQ(settingsFilePath(), folder + QStringLiteral("/QV.INI"));
    ASSERT_TRUE(saveSettings());
    EXPECT_TRUE(QFile::exists(folder + QStringLiteral("/QV.INI")));
    EXPECT_FALSE(QFile::exists(folder.toUpper() + QStringLiteral("/QV.INI")));
}

TEST_F(Settings, UnreadableFileIsReported) {
    // A link to the process's own memory, whose first page is never mapped: its reading fails with an I/O
    // error, whoever runs the test.
    ASSERT_TRUE(QFile::link(QStringLiteral("/proc/self/mem"), settingsFilePath()));
    settings.firstTime = QStringLiteral("N");
    EXPECT_FALSE(loadSettings());
    ASSERT_EQ(m_ui->boxes.size(), 1);
    // Only the prefix is compared: the path and an error number, with the rest of the system's
    // text free to vary.
    EXPECT_TRUE(m_ui->boxes[0].text.startsWith(QStringLiteral("Error trying to access ") + settingsFilePath() +
                                               QStringLiteral(" file.\n\nError: 57/")))
        << m_ui->boxes[0].text.toStdString();
    EXPECT_EQ(m_ui->boxes[0].title, QStringLiteral("Quorvanti Error"));
    EXPECT_EQ(fileErrorFlag, QStringLiteral("Y"));
    EXPECT_EQ(settings.firstTime, QStringLiteral("N")); // not read, kept
}

// What is no settings file (a folder, a pipe, a link to a device that gives bytes without end, a file far
// larger than settings can be) is passed over with the defaults and one box, at once, and is left as it is.
TEST_F(Settings, AFileThatIsNoSettingsFileIsPassedOverAndLeftAsItIs) {
    const QString path = settingsFilePath();
    // 2 << 20 is 2,097,152 filler bytes after a valid section, so the content parses but the file
    // is refused for its size.
    const QByteArray large = "[Quorvanti]\nFirst Time=N\n" + QByteArray(2 << 20, ';');
    const struct {
        const char* name;
        std::function<bool()> make;
        QString why;
    } cases[] = {
        {"folder", [&] { return QDir().mkpath(path); }, "it is a folder, not a file"},
        {"pipe", [&] { return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0; },
         "it is a named pipe, not a file"},
        {"link to /dev/zero", [&] { return QFile::link("/dev/zero", path); }, "it is a device, not a file"},
        {"2 MB",
         [&] {
             QString error;
             return saveWholeFile(path, large, &error);
         },
         QStringLiteral("it holds %1 bytes, far more than a settings file can").arg(large.size())},
    };
    // Each case makes the path something other than a settings file, checks that loading shows one
    // box naming the reason and applies the defaults, that saving then fails without a second box
    // and leaves the path's kind and size unchanged, and removes the path before the next case.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(c.make());
        m_ui->clear();
        // A non-default First Time shows the defaults were applied, unlike the unreadable file,
        // where the field is kept.
        settings.firstTime = QStringLiteral("N");
        EXPECT_FALSE(loadSettings());
        ASSERT_EQ(m_ui->boxes.size(), 1);
        EXPECT_EQ(m_ui->boxes[0].text, "Quorvanti cannot read its settings file " + path + ": " + c.why +
                                           ".\n\nQuorvanti starts with its default settings, and leaves the file as "
                                           "it is.");
        EXPECT_EQ(m_ui->boxes[0].title, QStringLiteral("Quorvanti Message"));
        EXPECT_EQ(settings.firstTime, QStringLiteral("Y"));
        EXPECT_EQ(settings.mdiWidth, QStringLiteral("10455"));

        const QFileInfo before(path);
        EXPECT_FALSE(saveSettings());
        // Still one box: the refused save is not reported again.
        EXPECT_EQ(m_ui->boxes.size(), 1);
        const QFileInfo after(path);
        EXPECT_EQ(after.isSymLink(), before.isSymLink());
        EXPECT_EQ(after.isDir(), before.isDir());
        EXPECT_EQ(after.size(), before.size());
        // A folder needs rmdir; the other cases, the link itself included, are removed as files.
        if (QFileInfo(path).isDir())
            ASSERT_TRUE(QDir().rmdir(path));
        else
            ASSERT_TRUE(QFile::remove(path));
    }
}

// Each save is killed once its copy has a name beside the file it replaces (QV.INI.XXXXXX, wccars.qvi.XXXXXX):
// the next start removes those copies, and only names of that form, which only the program writes.
TEST_F(Settings, CopiesLeftByAKilledSaveAreRemovedAtTheNextStart) {
    // The imports folder lies under the program folder, so that is set inside the temporary
    // folder.
    setProgramFolder(m_dir->filePath(QStringLiteral("data")));
    ASSERT_TRUE(QDir().mkpath(importsDir()));
    const QString series = QDir(importsDir()).filePath(QStringLiteral("wccars.qvi"));
    const QString results = QDir(importsDir()).filePath(QStringLiteral("wcc20260301.qvi"));
    for (const QString& path : {settingsFilePath(), series, results}) {
        QString error;
        ASSERT_TRUE(saveWholeFile(path, "old", &error)) << qPrintable(error);
        // The kill happens in a child process: the hook raises SIGKILL once the save's copy has
        // its name, leaving that copy behind while the file itself still holds "old".
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            setSaveFileNamedHook([] { ::raise(SIGKILL); });
            saveWholeFile(path, "new", &error);
            ::_exit(3); // never named
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        // The child must have died of SIGKILL; exit code 3 would mean the hook never fired.
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
    }
    // Decoys that look like a left copy but differ in suffix length, characters, an extra
    // extension or the base name; none may be removed.
    const QStringList settingsKept = {"QV.INI", "QV.INI.bak", "QV.INI.abcdef.txt", "QV.INI.abc-ef", "Xv.INI.abcdef"};
    const QStringList importsKept = {"mine.qvi.abcdef", "wccars.qvi",     "wccars.qvi.bak",   "wcc2026031.qvi.abcdef",
                                     "wcc20260301.qvi", "f1cars.qvi.txt", "wccars.qvi.ab_def"};
    QString error;
    // QV.INI already exists from the loop, so only the other names are made.
    for (const QString& name : settingsKept.mid(1))
        ASSERT_TRUE(saveWholeFile(QDir(m_dir->path()).filePath(name), "mine", &error));
    for (const QString& name : importsKept)
        if (name != "wccars.qvi" && name != "wcc20260301.qvi") {
            ASSERT_TRUE(saveWholeFile(QDir(importsDir()).filePath(name), "mine", &error));
        }
    const auto files = [](const QString& folder) {
        return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    };
    // One extra settings file and two extra import files are the copies left by the three killed
    // saves.
    ASSERT_EQ(files(m_dir->path()).size(), settingsKept.size() + 1) << qPrintable(files(m_dir->path()).join(' '));
    ASSERT_EQ(files(importsDir()).size(), importsKept.size() + 2) << qPrintable(files(importsDir()).join(' '));

    // After the cleanup each folder must hold exactly its kept names, sorted as entryList sorts
    // them.
    removeLeftCopies(settingsFilePath());
    removeInterruptedDownloads();
    QStringList expected = settingsKept;
    expected.sort();
    EXPECT_EQ(files(m_dir->path()), expected);
    expected = importsKept;
    expected.sort();
    EXPECT_EQ(files(importsDir()), expected);
    QFile ini(settingsFilePath());
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    // The settings file still holds "old": the killed save never replaced it.
    EXPECT_EQ(ini.readAll(), "old");
}

TEST_F(Settings, UnwritableFolderIsReported) {
    // A file where the folder should be cannot be written through.
    QFile blocker(m_dir->filePath(QStringLiteral("blocker")));
    // An empty regular file named blocker is created, then used as the settings folder.
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    setSettingsFolder(blocker.fileName());
    // No file can be made inside a regular file, so the save fails with one access-error box and
    // sets the error flag.
    EXPECT_FALSE(saveSettings());
    ASSERT_EQ(m_ui->boxes.size(), 1);
    EXPECT_TRUE(m_ui->boxes[0].text.startsWith(QStringLiteral("Error trying to access ")));
    EXPECT_EQ(fileErrorFlag, QStringLiteral("Y"));
}

} // namespace
