#include "typing/cluster_context.h"

namespace kv::typing {

namespace {
ServiceSlot<ClusterContext> g_context{u"cluster context"};
}

ClusterContext* setClusterContext(ClusterContext* context) {
    return g_context.install(context);
}

Text GetRT(TextView cluster) {
    ClusterContext* context = g_context.getOrReport();
    return context ? context->GetRT(cluster) : Text();
}

Text ReverseTransliterateContext() {
    ClusterContext* context = g_context.getOrReport();
    return context ? context->ReverseTransliterateContext() : Text();
}

} // namespace kv::typing
