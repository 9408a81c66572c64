#pragma once
// Records of the local server: its reference data (products, product links, printers,
// card brands), the order store (order, item and payment rows) and the NF-e record.

#include "core/records/localnfe.h"
#include "core/records/localorder.h"
#include "core/records/localreference.h"
