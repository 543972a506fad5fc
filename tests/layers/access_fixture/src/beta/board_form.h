// The fixture's board.
#pragma once
