// The strict check of the server-time answer.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "winrt/ServerTimeAnswer.h"

namespace {

// An answer counts only with a 2xx status and a body of plain digits, optionally surrounded by
// blanks, whose value lies from 1577836800000 up to but not including 4102444800000. A refusal is
// an empty optional, never a zero time.
TEST(ServerTimeAnswerTest, TakesOnlyAPlausibleTimeInMilliseconds) {
  struct Case {
    const char* name;
    int status;
    std::string body;
    std::optional<std::int64_t> expected;
  };
  // The length limit applies before blanks are trimmed: 51 blanks plus 13 digits make 64 bytes and
  // pass, 52 make 65 and fail. The 19 nines exceed the 64-bit signed range and must not wrap. The
  // explicit length 14 keeps the NUL in the body, where a bare literal would end before it.
  const Case cases[] = {
      {"plain", 200, "1767225600123", 1767225600123},
      {"blanks around", 200, " \t1767225600123\r\n", 1767225600123},
      {"other 2xx", 204, "1767225600123", 1767225600123},
      {"first valid moment", 200, "1577836800000", 1577836800000},
      {"last valid moment", 200, "4102444799999", 4102444799999},
      {"leading zeros", 200, "0001767225600123", 1767225600123},
      {"status 199", 199, "1767225600123", std::nullopt},
      {"status 300", 300, "1767225600123", std::nullopt},
      {"status 503", 503, "1767225600123", std::nullopt},
      {"empty", 200, "", std::nullopt},
      {"blanks only", 200, "   ", std::nullopt},
      {"seconds", 200, "1767225600", std::nullopt},
      {"before 2020", 200, "1577836799999", std::nullopt},
      {"from 2100", 200, "4102444800000", std::nullopt},
      {"19 nines", 200, "9999999999999999999", std::nullopt},
      {"20 digits", 200, "17672256001230000000", std::nullopt},
      {"sign", 200, "+1767225600123", std::nullopt},
      {"negative", 200, "-1767225600123", std::nullopt},
      {"trailing text", 200, "1767225600123ms", std::nullopt},
      {"inner blank", 200, "17672 25600123", std::nullopt},
      {"decimal point", 200, "1767225600123.5", std::nullopt},
      {"json", 200, "{\"time\":1767225600123}", std::nullopt},
      {"portal page", 200, "<html>Please log in</html>", std::nullopt},
      {"65 bytes", 200, std::string(52, ' ') + "1767225600123", std::nullopt},
      {"64 bytes", 200, std::string(51, ' ') + "1767225600123", 1767225600123},
      {"nul inside", 200, std::string("1767225600123\0", 14), std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(checkServerTimeAnswer(c.status, c.body), c.expected);
  }
}

}  // namespace
