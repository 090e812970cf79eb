// Writes the scrambled channel file \setup\CH from its readable source, or shows a channel file
// in the source form.
//   chfile <source.txt> <CH> [key]     scrambles the source into CH
//   chfile --show <CH> [key]           prints the channel file as a source
// The key defaults to the one the default program folder uses ([SCRAMBLER] "Channel Key").
#include <QCoreApplication>
#include <QFile>
#include <cstdio>

#include "common/ChannelFile.h"
#include "common/Scrambler.h"
#include "common/Settings.h"

using namespace pellorin;

static int Fail(const QString& text) {
    std::fprintf(stderr, "chfile: %s\n", qPrintable(text));
    return 1;
}

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    const bool show = !args.isEmpty() && args[0] == u"--show";
    const QStringList rest = show ? args.mid(1) : args;
    if (rest.size() < (show ? 1 : 2) || rest.size() > (show ? 2 : 3))
        return Fail(QStringLiteral("usage: chfile <source.txt> <CH> [key] | chfile --show <CH> [key]"));
    const int keyArg = show ? 1 : 2;
    const QString key = rest.size() > keyArg ? rest[keyArg] : QString::fromLatin1(kDefaultChannelKey);

    QString error;
    if (show) {
        const auto text = ReadScrambledFile(rest[0], key);
        if (!text) return Fail(QStringLiteral("cannot read ") + rest[0]);
        const QByteArray source = ChannelSourceFromFile(*text, &error);
        if (source.isEmpty()) return Fail(rest[0] + QStringLiteral(": ") + error);
        std::fwrite(source.constData(), 1, static_cast<size_t>(source.size()), stdout);
        return 0;
    }
    QFile in(rest[0]);
    if (!in.open(QIODevice::ReadOnly)) return Fail(QStringLiteral("cannot read ") + rest[0]);
    const QByteArray plain = ChannelFileFromSource(in.readAll(), &error);
    if (plain.isEmpty()) return Fail(rest[0] + QStringLiteral(": ") + error);
    if (!WriteScrambledFile(rest[1], plain, key)) return Fail(QStringLiteral("cannot write ") + rest[1]);
    return 0;
}
