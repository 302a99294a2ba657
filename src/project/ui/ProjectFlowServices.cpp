#include "project/ui/ProjectFlowServices.h"

ProjectFlowServices& ProjectFlowServices::current()
{
    // Answers every call as if nothing were there.
    class Nothing final : public ProjectFlowServices {};
    static Nothing nothing;
    ProjectFlowServices* installed = instance();
    return installed ? *installed : nothing;
}
