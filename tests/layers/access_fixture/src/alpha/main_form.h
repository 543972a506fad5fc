// The fixture's main window.
#pragma once
