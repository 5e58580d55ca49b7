// The only symbols the server shows to the loader; everything else stays
// hidden so that its copy of the framework never binds to the program's.
#pragma once

#define CORV_SERVER_EXPORT extern "C" __attribute__((visibility("default")))
