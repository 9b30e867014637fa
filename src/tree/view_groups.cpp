/*
 * Defines the shared view group list, which RebuildTrees fills.
 */
#include "tree/view_groups.h"

std::vector<ViewGroup> g_viewGroups;
