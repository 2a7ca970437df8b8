#pragma once
// Number, duration and printf formatting for labels.
#include <cstdarg>
#include <string>

// Decimal digits with a blank before every complete group counted from the
// right: 150000 gives " 150 000", -1234 gives "-1 234".
std::string formatThousands(int value, int groupSize);

// Drops one leading blank (the one formatThousands leaves before a full group).
std::string formatTrimLeadingBlank(const std::string& text);

// Thousands grouped without the blank a full first group gets: mid-sentence
// it would show as a double space. 150000 gives "150 000".
std::string formatGrouped(int value);

// printf into a per-thread 128-character buffer; longer output is cut to 127
// characters. Valid until the next call on the same thread.
const char* formatToStaticBuffer(const char* format, ...) __attribute__((format(printf, 1, 2)));
const char* formatToStaticBufferV(const char* format, va_list args)
    __attribute__((format(printf, 1, 0)));

// "hh:mm:ss", each field at least two digits; hours may run past 99.
std::string formatDuration(int seconds);
