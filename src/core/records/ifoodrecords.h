#pragma once
// Records of the iFood Merchant API: order events, the order with its items and options,
// and the menu (catalogs, categories, items, option groups, products).

#include "core/records/ifoodcatalog.h"
#include "core/records/ifoodevents.h"
#include "core/records/ifoodorder.h"
