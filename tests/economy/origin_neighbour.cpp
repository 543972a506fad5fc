// A library a test plug-in needs, put beside it and found through the plug-in's $ORIGIN.
extern "C" int ravolt_origin_neighbour() {
    return 7;
}
