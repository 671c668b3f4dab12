/*
 * Defines the shared destruction counter that the probe tests read.
 */
#include "ActionTestSupport.h"

int actiontest::ProbeNode::destroyed = 0;
