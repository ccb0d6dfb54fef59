#include "PlugHostCli.h"

#include <iostream>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
  vchost::PlugHostCli cli(std::cout, std::cerr);
  return cli.Run(std::vector<std::string>(argv + 1, argv + argc));
}
