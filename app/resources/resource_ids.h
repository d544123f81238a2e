// Identifiers of the program's own resources (shared by the resource script and the code).
#pragma once

#define IDI_KORVELLE 1
