#pragma once

#include <QString>

#include <optional>
#include <vector>

namespace foundation {

// A printf-style formatter of our own, for format texts that come from string
// tables and definition files. It never hands the text to the C library: every
// conversion is checked against the kind of argument it would take, so a format
// cannot read a missing or mistyped argument.
//
// Understood: "%%", and conversions with flags "-+ 0#", a width, a precision and
// the length modifiers h hh l ll q L j z t: "@" an object's text, "d" "i" "u" "o"
// "x" "X" integers, "f" "F" "e" "E" "g" "G" real numbers. "*" widths and every
// other conversion make the format invalid. With textS, "s" takes a text as "@"
// does: our own file writers' formats, whose "%s" always meant a text. A
// conversion may name its argument, counted from 1 ("%2$.0f%1$@").
class TextFormat {
public:
    TextFormat() = delete;

    enum class Kind { Object, Integer, Real };
    struct Argument {
        Kind kind = Kind::Object;
        QString object;
        qint64 integer = 0;
        double real = 0.0;

        static Argument ofText(const QString& t) { return {Kind::Object, t, 0, 0.0}; }
        static Argument ofInteger(qint64 i) { return {Kind::Integer, {}, i, 0.0}; }
        static Argument ofReal(double d) { return {Kind::Real, {}, 0, d}; }
    };

    // The format filled with the arguments in order; nullopt when the format is
    // invalid, a conversion has no argument or an argument of another kind.
    // Unused arguments are ignored. decimalPoint replaces "." in real numbers.
    static std::optional<QString> format(const QString& format, const std::vector<Argument>& arguments,
                                         QChar decimalPoint = QLatin1Char('.'), bool textS = false);
};

} // namespace foundation
