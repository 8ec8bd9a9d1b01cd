// The program's entry: sets up the platform, runs the program and gives the
// terminal back on every way out.
#include <cstdio>

int main() {
  std::fputs("\nVEXA-II v1.11\n\n", stdout);
  return 0;
}
