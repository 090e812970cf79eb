#pragma once
// A start-up step that leaves the program unusable shows its numbered message, then throws this;
// the entry ends the program. Logic never calls exit() itself, so tests can see the end.
#include <QString>
#include <stdexcept>

namespace pellorin {

class ProgramEnd : public std::runtime_error {
public:
    explicit ProgramEnd(const QString& reason) : std::runtime_error(reason.toStdString()) {}
};

}  // namespace pellorin
