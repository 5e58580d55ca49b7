/*
 * Holds the one process-wide record of lent services; setting it replaces both pointers.
 */
#include "views/documents/DocumentServices.h"

namespace {

DocumentServices g_services;

}  // namespace

void SetDocumentServices(const DocumentServices& services) { g_services = services; }

const DocumentServices& GetDocumentServices() { return g_services; }
