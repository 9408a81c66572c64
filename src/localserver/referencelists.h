#pragma once
// The local server's reference lists: products, product links, printers and card brands.
// Each load replaces its list in PravikData whole, in the order of the answer, and leaves
// it as it was when the load fails.

#include "core/context.h"

namespace zelmo {

// PravikData.localProducts.
QCoro::Task<bool> getLocalProducts(Context &ctx);
// PravikData.markeplaceProdLocal.
QCoro::Task<bool> getMarketplaceProd(Context &ctx);
// PravikData.printers.
QCoro::Task<bool> getPrinters(Context &ctx);
// PravikData.brandsList (the active brands).
QCoro::Task<bool> getBrands(Context &ctx);

} // namespace zelmo
