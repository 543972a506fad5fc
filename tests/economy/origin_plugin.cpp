// A test plug-in that needs the library beside it (its run path is $ORIGIN alone).
extern "C" int ravolt_origin_neighbour();

extern "C" int ravolt_origin_plugin() {
    return ravolt_origin_neighbour();
}
