// Exports one plain C function and no plug-in entry point.
extern "C" int vc_not_a_plugin()
{
  return 1;
}
