#include "platform/IniFile.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>
#include <cmath>
#include <limits>
#include <memory>
#include <atomic>
#include <mutex>
#include <poll.h>
#include <set>
#include <string>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "platform/AppPath.h"
#include "platform/Logs.h"
#include "platform/Numbers.h"

namespace pellorin {

namespace {

// ---- the 8-bit code page ---------------------------------------------------------------------

// Windows-1252 differs from Latin-1 only in 0x80..0x9F; five of those are unassigned and map to
// the C1 control of the same number, as Windows itself does.
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

bool IsCp1252(const QString& name) {
    const QString n = name.trimmed().toLower();
    return n.isEmpty() || n == QLatin1String("windows-1252") || n == QLatin1String("cp1252") ||
           n == QLatin1String("1252");
}

QString DecodeCp1252(const QByteArray& bytes) {
    QString out;
    out.resize(bytes.size());
    QChar* d = out.data();
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<uchar>(bytes[i]);
        d[i] = (b >= 0x80 && b < 0xA0) ? QChar(kCp1252High[b - 0x80]) : QChar(b);
    }
    return out;
}

QByteArray EncodeCp1252(const QString& text) {
    QByteArray out;
    out.reserve(text.size());
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
            out.push_back(static_cast<char>(u));
            continue;
        }
        char b = '?';  // not in the code page, as the 8-bit interface writes it
        for (int i = 0; i < 32; ++i)
            if (kCp1252High[i] == u) b = static_cast<char>(0x80 + i);
        out.push_back(b);
    }
    return out;
}

struct Settings8 {
    bool eightBit = false;
    QString codePage = QStringLiteral("windows-1252");
};

Settings8& Config() {
    static Settings8 s;
    return s;
}

QString Decode8(const QByteArray& bytes, const QString& codePage) {
    if (IsCp1252(codePage)) return DecodeCp1252(bytes);
    QStringDecoder dec(codePage.toLatin1().constData());
    if (!dec.isValid()) return DecodeCp1252(bytes);
    return dec.decode(bytes);
}

QByteArray Encode8(const QString& text, const QString& codePage) {
    if (IsCp1252(codePage)) return EncodeCp1252(text);
    QStringEncoder enc(codePage.toLatin1().constData());
    if (!enc.isValid()) return EncodeCp1252(text);
    return enc.encode(text);
}

// ---- the parsed copy of a file ---------------------------------------------------------------

enum class Encoding { EightBit, Utf16Le, Utf8Bom };

struct Line {
    QString text;
    QString eol;  // "\r\n", "\n", "\r", or empty for a last line without one
};

struct Section {
    QString name;
    int header = 0;  // line index of "[name]"
    int end = 0;     // one past its last line
    QHash<QString, int> keys;  // lower-case key -> first line
    QStringList keyOrder;
};

struct Doc {
    Encoding encoding = Encoding::EightBit;
    QString codePage;
    std::vector<Line> lines;
    QString newEol = QStringLiteral("\r\n");
    std::vector<Section> sections;
    QHash<QString, int> firstSection;  // lower-case name -> index into sections
};

// The lookup form of a section or key name: trimmed and case-folded, ASCII names the fast way.
QString Lower(const QString& s) {
    qsizetype b = 0, e = s.size();
    while (b < e && s[b].isSpace()) ++b;
    while (e > b && s[e - 1].isSpace()) --e;
    QString out(e - b, Qt::Uninitialized);
    QChar* d = out.data();
    for (qsizetype i = b; i < e; ++i) {
        const char16_t c = s[i].unicode();
        if (c >= 0x80) return s.mid(b, e - b).toCaseFolded();
        d[i - b] = QChar(c >= 'A' && c <= 'Z' ? static_cast<char16_t>(c + 32) : c);
    }
    return out;
}

// "key=value": the key trimmed, the value everything after the first "=".
bool SplitKey(const QString& text, QString* key, QString* value) {
    const qsizetype eq = text.indexOf('=');
    if (eq < 0) return false;
    const QString k = text.left(eq).trimmed();
    if (k.isEmpty() || k.startsWith(';') || k.startsWith('[')) return false;
    if (key) *key = k;
    if (value) *value = text.mid(eq + 1);
    return true;
}

bool SectionName(const QString& text, QString* name) {
    const QString t = text.trimmed();
    if (!t.startsWith('[')) return false;
    const qsizetype close = t.indexOf(']');
    *name = (close < 0 ? t.mid(1) : t.mid(1, close - 1)).trimmed();
    return true;
}

void Index(Doc& doc) {
    doc.sections.clear();
    doc.firstSection.clear();
    const int n = static_cast<int>(doc.lines.size());
    for (int i = 0; i < n; ++i) {
        QString name;
        if (SectionName(doc.lines[i].text, &name)) {
            if (!doc.sections.empty()) doc.sections.back().end = i;
            Section s;
            s.name = name;
            s.header = i;
            s.end = n;
            doc.sections.push_back(std::move(s));
            const QString low = Lower(name);
            if (!doc.firstSection.contains(low))
                doc.firstSection.insert(low, static_cast<int>(doc.sections.size()) - 1);
            continue;
        }
        if (doc.sections.empty()) continue;  // keys before the first section belong to none
        QString key;
        if (!SplitKey(doc.lines[i].text, &key, nullptr)) continue;
        Section& s = doc.sections.back();
        const QString low = Lower(key);
        if (!s.keys.contains(low)) {
            s.keys.insert(low, i);
            s.keyOrder << key;
        }
    }
}

Doc Parse(const QByteArray& bytes, const QString& codePage) {
    Doc doc;
    doc.codePage = codePage;
    QString text;
    if (bytes.startsWith("\xFF\xFE")) {
        doc.encoding = Encoding::Utf16Le;
        text = QStringDecoder(QStringDecoder::Utf16LE).decode(bytes.mid(2));
    } else if (bytes.startsWith("\xEF\xBB\xBF")) {
        doc.encoding = Encoding::Utf8Bom;
        text = QString::fromUtf8(bytes.mid(3));
    } else {
        doc.encoding = Encoding::EightBit;
        text = Decode8(bytes, codePage);
    }
    bool eolSeen = false;
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (c != '\r' && c != '\n') continue;
        Line line{text.mid(start, i - start), QString()};
        if (c == '\r' && i + 1 < n && text[i + 1] == '\n') {
            line.eol = QStringLiteral("\r\n");
            ++i;
        } else {
            line.eol = QString(c);
        }
        if (!eolSeen) {
            doc.newEol = line.eol;  // new lines end as the file's first line does
            eolSeen = true;
        }
        doc.lines.push_back(std::move(line));
        start = i + 1;
    }
    if (start < n) doc.lines.push_back(Line{text.mid(start), QString()});
    Index(doc);
    return doc;
}

QByteArray Serialize(const Doc& doc) {
    QString text;
    for (const Line& l : doc.lines) text += l.text + l.eol;
    switch (doc.encoding) {
        case Encoding::Utf16Le:
            return QByteArray("\xFF\xFE", 2) + QStringEncoder(QStringEncoder::Utf16LE).encode(text);
        case Encoding::Utf8Bom:
            return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
        case Encoding::EightBit:
            break;
    }
    return Encode8(text, doc.codePage);
}

// Sets one key as the profile API does: in place, else at the end of its section, else in a
// new section at the end of the file.
void SetKey(Doc& doc, const QString& section, const QString& key, const QString& value) {
    const auto sec = doc.firstSection.constFind(Lower(section));
    if (sec != doc.firstSection.cend()) {
        const Section& s = doc.sections[*sec];
        const auto k = s.keys.constFind(Lower(key));
        if (k != s.keys.cend()) {
            Line& line = doc.lines[*k];
            line.text = line.text.left(line.text.indexOf('=') + 1) + value;
            return;
        }
        // After the section's last line that is neither blank nor a comment: blank lines and a
        // comment before the next section stay with that section.
        int at = s.end;
        while (at - 1 > s.header) {
            const QString t = doc.lines[at - 1].text.trimmed();
            if (!t.isEmpty() && !t.startsWith(';')) break;
            --at;
        }
        if (doc.lines[at - 1].eol.isEmpty()) doc.lines[at - 1].eol = doc.newEol;
        doc.lines.insert(doc.lines.begin() + at, Line{key + '=' + value, doc.newEol});
    } else {
        if (!doc.lines.empty()) {
            if (doc.lines.back().eol.isEmpty()) doc.lines.back().eol = doc.newEol;
            if (!doc.lines.back().text.trimmed().isEmpty()) doc.lines.push_back(Line{QString(), doc.newEol});
        }
        doc.lines.push_back(Line{'[' + section + ']', doc.newEol});
        doc.lines.push_back(Line{key + '=' + value, doc.newEol});
    }
    Index(doc);
}

// ---- the cache -------------------------------------------------------------------------------

struct Stamp {
    bool exists = false;
    qint64 size = 0;
    qint64 mtimeNs = 0;
    qint64 ctimeNs = 0;
    quint64 inode = 0;
    bool operator==(const Stamp&) const = default;
};

Stamp StampOf(const QString& path) {
    Stamp s;
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISREG(st.st_mode)) return s;
    s.exists = true;
    s.size = st.st_size;
    s.mtimeNs = static_cast<qint64>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    s.ctimeNs = static_cast<qint64>(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec;
    s.inode = st.st_ino;
    return s;
}

// Tells when anything changed in a folder that holds a cached file, so that an unchanged file
// is served without asking the file system at all. An event only makes the next read compare
// the file's stamp; the stamp decides. Folders that cannot be watched are checked every read.
class FolderWatch {
public:
    static FolderWatch& instance() {
        static FolderWatch* w = new FolderWatch;  // its thread runs until the program ends
        return *w;
    }
    bool watch(const QString& folder) {
        if (fd_ < 0) return false;
        const std::string path = QFile::encodeName(folder).toStdString();
        std::lock_guard<std::mutex> lock(mutex_);
        if (watched_.count(path)) return true;
        constexpr uint32_t mask = IN_MODIFY | IN_ATTRIB | IN_CLOSE_WRITE | IN_MOVED_FROM | IN_MOVED_TO |
                                  IN_CREATE | IN_DELETE | IN_DELETE_SELF | IN_MOVE_SELF;
        if (inotify_add_watch(fd_, path.c_str(), mask) < 0) return false;
        watched_.insert(path);
        return true;
    }
    quint64 generation() const { return generation_.load(std::memory_order_acquire); }

private:
    FolderWatch() {
        fd_ = inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
        if (fd_ >= 0) std::thread([this] { run(); }).detach();
    }
    void run() {
        alignas(inotify_event) char buf[16384];
        for (;;) {
            pollfd p{fd_, POLLIN, 0};
            if (::poll(&p, 1, -1) <= 0) continue;
            while (::read(fd_, buf, sizeof buf) > 0) {
            }
            generation_.fetch_add(1, std::memory_order_acq_rel);
        }
    }
    int fd_ = -1;
    std::mutex mutex_;
    std::set<std::string> watched_;
    std::atomic<quint64> generation_{1};
};

struct Cached {
    Stamp stamp;
    std::shared_ptr<const Doc> doc;
    bool watched = false;
    quint64 checkedAt = 0;  // the watch generation when the stamp was last compared
};

QMutex& IniMutex() {
    static QMutex m;
    return m;
}

QHash<QString, Cached>& Cache() {
    static QHash<QString, Cached> cache;
    return cache;
}

// The parsed copy of the file, read again when its size, times or inode changed. Null when
// the file does not exist or cannot be read. Called with the mutex held.
std::shared_ptr<const Doc> Load(const QString& path) {
    auto& cache = Cache();
    FolderWatch& watch = FolderWatch::instance();
    auto it = cache.find(path);
    if (it != cache.end() && it->watched && it->checkedAt == watch.generation()) return it->doc;
    // Watch first, then read the generation, then the stamp: a change after the stamp was
    // taken always moves the generation on.
    const bool watched = watch.watch(QFileInfo(path).absolutePath());
    const quint64 generation = watch.generation();
    const Stamp stamp = StampOf(path);
    if (!stamp.exists) {
        cache.remove(path);
        return nullptr;
    }
    if (it != cache.end() && it->stamp == stamp) {
        it->watched = watched;
        it->checkedAt = generation;
        return it->doc;
    }
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        cache.remove(path);
        return nullptr;
    }
    auto doc = std::make_shared<const Doc>(Parse(f.readAll(), Config().codePage));
    cache.insert(path, Cached{stamp, doc, watched, generation});
    return doc;
}

// After the engine's own write: the written text becomes the parsed copy.
void Store(const QString& path, Doc doc) {
    FolderWatch& watch = FolderWatch::instance();
    const bool watched = watch.watch(QFileInfo(path).absolutePath());
    const quint64 generation = watch.generation();
    Cache().insert(path, Cached{StampOf(path), std::make_shared<const Doc>(std::move(doc)), watched, generation});
}

// Lane paths resolved once; resolved again when the file is gone or the program folder moved.
QHash<QString, QString>& ResolvedPaths() {
    static QHash<QString, QString> resolved;
    return resolved;
}

QString CachedPath(const QString& file) {
    static QString root;
    auto& resolved = ResolvedPaths();
    const QString app = AppPath();
    if (app != root) {
        resolved.clear();
        root = app;
    }
    const auto it = resolved.constFind(file);
    if (it != resolved.cend()) return *it;
    const QString path = ResolvePath(file);
    if (resolved.size() > 4096) resolved.clear();
    resolved.insert(file, path);
    return path;
}

// The parsed copy of a lane file, resolving the path again once when the file is not found
// under the remembered spelling.
std::shared_ptr<const Doc> LoadFile(const QString& file, QString* pathOut = nullptr) {
    QString path = CachedPath(file);
    auto doc = Load(path);
    if (!doc) {
        const QString fresh = ResolvePath(file);
        if (fresh != path) {
            ResolvedPaths().insert(file, fresh);
            path = fresh;
            doc = Load(path);
        }
    }
    if (pathOut) *pathOut = path;
    return doc;
}

const QString* FindValue(const Doc& doc, const QString& section, const QString& key, QString* store) {
    const auto sec = doc.firstSection.constFind(Lower(section));
    if (sec == doc.firstSection.cend()) return nullptr;
    const Section& s = doc.sections[*sec];
    const auto k = s.keys.constFind(Lower(key));
    if (k == s.keys.cend()) return nullptr;
    SplitKey(doc.lines[*k].text, nullptr, store);
    return store;
}

// Texts that would break the file's lines or be read back as another section or key.
bool SafeName(const QString& s, bool isKey) {
    if (s.trimmed().isEmpty() || s.contains('\r') || s.contains('\n')) return false;
    if (isKey) return !s.contains('=') && !s.trimmed().startsWith('[') && !s.trimmed().startsWith(';');
    return !s.contains(']');
}

bool WriteKeys(const QString& section, const QList<QPair<QString, QString>>& keyValues, const QString& file) {
    if (!SafeName(section, false)) {
        WriteDayLog(QStringLiteral("WriteIni refused section [%1] in %2").arg(section, file));
        return false;
    }
    for (const auto& [key, value] : keyValues) {
        if (!SafeName(key, true) || value.contains('\r') || value.contains('\n')) {
            WriteDayLog(QStringLiteral("WriteIni refused [%1] \"%2\" in %3: line break or bad key")
                            .arg(section, key, file));
            return false;
        }
    }
    QMutexLocker lock(&IniMutex());
    QString path;
    const auto current = LoadFile(file, &path);
    Doc doc;
    if (current) {
        doc = *current;
    } else if (QFileInfo::exists(path)) {
        return false;  // there but unreadable: never replace it with a new file
    } else {
        doc.encoding = Config().eightBit ? Encoding::EightBit : Encoding::Utf16Le;
        doc.codePage = Config().codePage;
    }
    for (const auto& [key, value] : keyValues) SetKey(doc, section, key, value);
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly)) return false;  // also when the folder is missing
    const QByteArray bytes = Serialize(doc);
    if (out.write(bytes) != bytes.size() || !out.commit()) return false;
    Store(path, std::move(doc));
    return true;
}

QString TrimBlanks(const QString& s) {
    qsizetype b = 0, e = s.size();
    while (b < e && s[b] == ' ') ++b;
    while (e > b && s[e - 1] == ' ') --e;
    return s.mid(b, e - b);
}

// A whole number text as the settings pages write it: " 12", "-3", ".5", "1E3", "True".
bool ParseNumber(const QString& text, double* out) {
    static const QRegularExpression number(
        QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?$"));
    const QString t = text.trimmed();
    if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0) {
        *out = -1;
        return true;
    }
    if (t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0) {
        *out = 0;
        return true;
    }
    if (!number.match(t).hasMatch()) return false;
    *out = Val(t);
    return std::isfinite(*out);
}

}  // namespace

void SetIniEightBit(bool eightBit) {
    QMutexLocker lock(&IniMutex());
    Config().eightBit = eightBit;
}

bool IniEightBit() {
    QMutexLocker lock(&IniMutex());
    return Config().eightBit;
}

void SetIniCodePage(const QString& codecName) {
    QMutexLocker lock(&IniMutex());
    Config().codePage = codecName.trimmed().isEmpty() ? QStringLiteral("windows-1252") : codecName.trimmed();
    Cache().clear();  // 8-bit files decode differently now
}

QString ReadIni(const QString& section, const QString& key, int width, const QString& file) {
    try {
        QMutexLocker lock(&IniMutex());
        const auto doc = LoadFile(file);
        if (!doc) return {};
        QString value;
        if (!FindValue(*doc, section, key, &value)) return {};
        value = value.left(std::max(width + 1, 0));
        const qsizetype cut = value.indexOf(QLatin1String("/n"));
        if (cut >= 0) value.truncate(cut);
        return Config().eightBit ? TrimBlanks(value) : value;
    } catch (...) {
        return {};
    }
}

IniConversionError::IniConversionError(const QString& sec, const QString& k, const QString& v)
    : std::runtime_error(QStringLiteral("[%1] \"%2\": \"%3\" does not convert").arg(sec, k, v).toStdString()),
      section(sec),
      key(k),
      value(v) {}

QVariant ReadIniValue(const QString& section, const QString& key, int width, const QString& file, IniType type) {
    const QString raw = ReadIni(section, key, width, file);
    const QString text = TrimBlanks(raw);
    const auto fail = [&]() -> IniConversionError { return IniConversionError(section, key, raw); };
    if (type == IniType::Text) return text;
    if (type == IniType::Bool) {
        const QString t = text.trimmed();
        return QVariant::fromValue(!(t.isEmpty() || t == QLatin1String("0") ||
                                     t.compare(QLatin1String("FALSE"), Qt::CaseInsensitive) == 0));
    }
    double v = 0;
    if (!text.trimmed().isEmpty() && !ParseNumber(text, &v)) throw fail();
    try {
        switch (type) {
            case IniType::Int16:
                return QVariant::fromValue<qint16>(CInt16(v));
            case IniType::Int32:
                return QVariant::fromValue<qint32>(CInt32(v));
            case IniType::Byte:
                return QVariant::fromValue<quint8>(CByte(v));
            case IniType::Single:
                if (std::fabs(v) > std::numeric_limits<float>::max()) throw fail();
                return QVariant::fromValue(static_cast<float>(v));
            case IniType::Double:
                return QVariant::fromValue(v);
            default:
                break;
        }
    } catch (const OverflowError&) {
        throw fail();
    }
    return {};
}

bool WriteIni(const QString& section, const QString& key, const QString& value, const QString& file) {
    try {
        return WriteKeys(section, {{key, value}}, file);
    } catch (...) {
        return false;
    }
}

bool WriteIniSection(const QString& section, const QList<QPair<QString, QString>>& keyValues,
                     const QString& file) {
    try {
        if (keyValues.isEmpty()) return true;
        return WriteKeys(section, keyValues, file);
    } catch (...) {
        return false;
    }
}

QStringList IniKeys(const QString& section, const QString& file) {
    try {
        QMutexLocker lock(&IniMutex());
        const auto doc = LoadFile(file);
        if (!doc) return {};
        const auto sec = doc->firstSection.constFind(Lower(section));
        return sec == doc->firstSection.cend() ? QStringList() : doc->sections[*sec].keyOrder;
    } catch (...) {
        return {};
    }
}

QStringList IniSections(const QString& file) {
    try {
        QMutexLocker lock(&IniMutex());
        const auto doc = LoadFile(file);
        if (!doc) return {};
        QStringList out;
        for (const Section& s : doc->sections)
            if (doc->firstSection.value(Lower(s.name)) == &s - doc->sections.data()) out << s.name;
        return out;
    } catch (...) {
        return {};
    }
}

void IniForget(const QString& file) {
    QMutexLocker lock(&IniMutex());
    Cache().remove(CachedPath(file));
    Cache().remove(ResolvePath(file));
}

void IniDropCache() {
    QMutexLocker lock(&IniMutex());
    Cache().clear();
    ResolvedPaths().clear();
}

}  // namespace pellorin
