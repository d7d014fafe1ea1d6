// main.cpp: the equalg program.
#include <cstdio>

int main() {
  std::fputs("equalg: the dialogue is not built yet\n", stderr);
  return 0;
}
