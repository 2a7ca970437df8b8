// Prints the remote setting "ch_conf" for a daily-challenge configuration:
//   challenge_conf_encode config.json      (or the JSON on standard input)
// The JSON is scrambled with the game's table and written as base64.
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

#include "gameplay/ChallengeScramble.h"

int main(int argc, char** argv) {
  if (argc > 2 || (argc == 2 && (std::string(argv[1]) == "-h" || std::string(argv[1]) == "--help"))) {
    std::cerr << "usage: challenge_conf_encode [config.json]  (reads standard input without a file)\n";
    return argc > 2 ? 2 : 0;
  }
  std::string json;
  if (argc == 2) {
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
      std::cerr << "challenge_conf_encode: cannot read " << argv[1] << "\n";
      return 1;
    }
    json.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  } else {
    json.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
  }
  std::cout << encodeChallengeConfig(json) << "\n";
  return 0;
}
