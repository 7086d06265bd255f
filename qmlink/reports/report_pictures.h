#pragma once
// The reports' number pictures are the printing layer's.
#include "printing/report_pictures.h"
