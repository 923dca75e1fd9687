// Compiled against one layer of core and what lies below it, naming one header: the
// header resolves only if its folder is that layer's or a lower one's.
#include SPOOLMAR_PROBE_HEADER

int spoolmarLayerProbe()
{
    return 0;
}
