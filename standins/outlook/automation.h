#pragma once

// What the header that widl generates from outlook.idl expects of the base IDL it
// imports: the system's own declarations of IUnknown, IDispatch and the automation
// types (see automation.idl).
#include <windows.h>
#include <oaidl.h>
