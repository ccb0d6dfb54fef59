/*
 * Passes the arguments after the program name to PlugHostCli, noting whether standard error is a
 * terminal.
 */
#include "PlugHostCli.h"

#include <iostream>
#include <string>
#include <unistd.h>
#include <vector>

int main(int argc, char** argv)
{
  vchost::PlugHostCli cli(std::cout, std::cerr, ::isatty(STDERR_FILENO) == 1);
  return cli.Run(std::vector<std::string>(argv + 1, argv + argc));
}
