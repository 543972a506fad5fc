// The fixture foundation's state.
#pragma once
