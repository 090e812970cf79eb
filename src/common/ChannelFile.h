#pragma once
// The readable source of the channel file (data/channels/CH.txt) and the plain text the
// program reads once the file is unscrambled (see ChannelMap.h for the line order).
//
// Source: one "Name = number" line per channel, in file order, 1-based numbers (0 = not wired);
// "#" starts a comment; blank lines are skipped.
#include <QByteArray>
#include <QString>

namespace pellorin {

struct ChannelMap;

// Reads the unscrambled text of a channel file into `map` (only the file's members change).
// False with *error naming the first bad or missing line.
bool ParseChannelFile(const QByteArray& text, ChannelMap& map, QString* error);

// The plain channel file text (one number per line, CR LF) from a source; empty with *error
// when a name is out of order, unknown, missing, or its number is not a whole number 0..4096.
QByteArray ChannelFileFromSource(const QByteArray& source, QString* error);
// The source form of a plain channel file text (for reading a file back); empty when it does
// not parse.
QByteArray ChannelSourceFromFile(const QByteArray& text, QString* error);

}  // namespace pellorin
