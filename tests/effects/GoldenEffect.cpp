/*
 * Describes one small effect file twice, as bytes put down field by field and as JSON text with
 * the same records. The order of the writer calls is the layout itself, so moving or adding one
 * shifts everything behind it. The offset and width of each record count are noted on the way and
 * returned with the bytes. Records refer to one another by name (the set to zone z and dynamic
 * texture d, which names clip c), so a renamed record has to change at each mention and in both
 * forms.
 */
#include "GoldenEffect.h"

#include "EffectWriter.h"

namespace effecttest {

GoldenEffect goldenEffect(uint8_t flagByte) {
    GoldenEffect g;
    effectgen::EffectBytes b;
    auto count32 = [&](int n) {
        // The size before the write is the offset of the count's first byte, so this has to come
        // before the value goes in.
        g.counts.push_back({b.bytes().size(), 4});
        b.i32(n);
    };
    auto count16 = [&](int n) {
        g.counts.push_back({b.bytes().size(), 2});
        b.i16(n);
    };
    auto numbers = [&](std::initializer_list<int> wholes) {
        for (int v : wholes) b.num(0, v);
    };

    b.i16(106);
    b.str("hdr");

    count32(1);  // packed atlases
    b.str("atlas");
    b.str("effects/atlas.png");
    count32(1);
    b.str("f");
    // Counts rectangles, not integers: two rectangles follow as four packed words.
    count32(2);
    b.i32((3 << 16) | 4);  // x 3, y 4
    b.i32((5 << 16) | 6);  // width 5, height 6
    b.i32(static_cast<int32_t>(0xFFFE0007u));  // x -2 (arithmetic shift), y 7
    b.i32((8 << 16) | 9);

    count32(1);  // groups
    b.str("g1");
    b.str("note");
    // The first argument is the number of decimals, the second the digits as a whole number: 125
    // with one decimal is 12.5.
    b.num(1, 125);  // 12.5
    b.num(0, -3);
    b.i32(7);
    b.str("wave");
    count32(1);  // layers
    b.str("l1");
    b.str("n");
    numbers({1, 2});
    b.i32(3);
    b.str("");
    // An emitter ends with the count of its children, and the children follow at once, so the tree
    // is written depth first; e3 closes the chain with a zero.
    count32(1);  // emitters of l1
    b.str("e1");
    numbers({4, 5});
    b.i32(6);
    b.str("spin");
    count32(1);
    b.str("e2");
    numbers({0, 0});
    b.i32(-1);
    b.str("");
    count32(1);
    b.str("e3");
    numbers({0, 0});
    b.i32(0);
    b.str("");
    count32(0);

    count32(1);  // parameter sets
    b.str("e3");
    b.str("g1\\l1\\e1\\e2\\e3");
    b.str("drift");
    b.str("effects/spark.png");
    b.str("atlas");
    b.str("g1");
    b.str("z");
    b.i8(1);       // rotationIsDir
    b.i8(0);       // loopForever
    b.i8(1);       // emitterMode
    b.i8(2);       // positionType
    b.i32(33);     // totalParticles
    b.num(2, -1234);  // duration -12.34
    b.i32(4);      // maxLoops
    b.i8(2);       // emitShape
    b.i8(1);       // emitOnEdge
    // The one byte that depends on the argument. kGoldenJson has true here, so both forms agree
    // only for 1.
    b.i8(flagByte);  // autoRemoveOnFinish
    b.i8(1);       // separateXYSize
    b.i16(0x0302);  // SRC_ALPHA
    b.i16(1);       // ONE
    b.i8(0);       // continuousEmission
    b.i8(3);       // colorMode
    // The values alternate, so a reader that slips by one flag gets its neighbour's opposite.
    for (int flag : {1, 0, 1, 0, 1, 0, 1}) b.i8(flag);  // sharedStartColor ... inheritParentColor
    b.str("d");
    count32(1);  // emitter events
    b.i32(1);
    b.num(0, 50);
    b.str("g1");
    b.raw({1, 0, 0, 0});  // param, big-endian: 2^24
    b.num(1, 25);
    b.str("t");
    count32(0);  // particle events
    count16(2);  // time lines
    b.i16(3);
    b.num(1, 1);
    b.num(1, 2);
    count32(2);
    numbers({0, 5, 100, 5});
    // The JSON has no name for this type and uses the number itself as the key.
    b.i16(70);  // no such type
    numbers({0, 0});
    count32(1);
    numbers({0, 1});

    count16(1);  // create zones
    b.str("z");
    b.i16(1);
    b.i16(-2);
    // Points also hold x in the high half, but little-endian and unsigned: 0xFFFF0001 is 65535, 1,
    // whereas the atlas rectangle took 0xFFFE as -2.
    count32(2);
    b.i32le(0x00030004);
    b.i32le(static_cast<int32_t>(0xFFFF0001u));

    count16(1);  // clip textures
    b.str("c");
    b.str("effects/flipbook.png");
    b.i32(4);
    b.i32(2);

    count16(1);  // dynamic textures
    b.str("d");
    b.str("c");
    b.i8(1);
    b.i8(1);
    count32(2);
    b.i16(0);
    b.i16(2);
    b.i16(1);
    b.i16(1);

    count16(1);  // paths
    b.str("wave");
    numbers({1, 2, 3, 0, 0, 0});
    b.i8(1);    // loopForever
    b.i32(5);   // repeatCount
    b.i8(13);   // easeType
    b.i8(1);    // randomizeEachPass
    count32(1);
    b.i8(1);       // kind
    b.num(1, 15);  // duration 1.5
    b.num(0, 0);
    b.i8(29);      // moveEase
    // Six triples: the end, its spread, the first control point, zeros, the second control point,
    // zeros. The JSON leaves the zero triples out.
    numbers({180, 0, 0, 0, 10, 0, 60, 120, 0, 0, 0, 0, 120, -120, 0, 0, 0, 0});
    b.i8(1);       // rotateRelative
    b.i8(1);       // rotateEnabled
    b.i8(3);
    numbers({0, 0, 45, 0, 0, 5});
    b.i8(0);       // scaleRelative
    b.i8(1);       // scaleEnabled
    b.i8(15);
    // The scale is spread over two statements: 1.3 twice, then the 1 that opens the next list,
    // followed by three zeros.
    b.num(1, 13);
    b.num(1, 13);
    numbers({1, 0, 0, 0});
    b.i8(0);       // skewRelative
    b.i8(1);       // skewEnabled
    b.i8(30);
    numbers({10, 0, 5, 0});
    count16(1);    // path events
    b.i32(0);
    b.str("");
    // The same four bytes as the emitter event's param, which reads as 16777216; here the byte
    // order is reversed.
    b.raw({1, 0, 0, 0});  // param, little-endian: 1
    b.num(0, 0);
    b.str("effects/pop.wav");

    g.bytes = b.bytes();
    return g;
}

// Fields left out here are zero, false or empty in the bytes. In a raw string the doubled
// backslashes stay doubled until the JSON parser makes each pair one.
const char* const kGoldenJson = R"({
  "version": 106, "headerName": "hdr",
  "packedAtlases": [{"name": "atlas", "textureFile": "effects/atlas.png",
                     "frames": [{"name": "f", "rects": [[3, 4, 5, 6], [-2, 7, 8, 9]]}]}],
  "groups": [{"name": "g1", "note": "note", "position": [12.5, -3], "zOrder": 7, "pathName": "wave",
              "layers": [{"name": "l1", "note": "n", "position": [1, 2], "zOrder": 3,
                          "emitters": [{"name": "e1", "position": [4, 5], "zOrder": 6, "pathName": "spin",
                                        "children": [{"name": "e2", "zOrder": -1,
                                                      "children": [{"name": "e3"}]}]}]}]}],
  "particleData": [{"name": "e3", "namePath": "g1\\l1\\e1\\e2\\e3", "pathName": "drift",
                    "textureName": "effects/spark.png", "packedName": "atlas", "deathGroupName": "g1",
                    "createZoneName": "z", "rotationIsDir": true, "loopForever": false, "emitterMode": 1,
                    "positionType": 2, "totalParticles": 33, "duration": -12.34, "maxLoops": 4,
                    "emitShape": 2, "emitOnEdge": true, "autoRemoveOnFinish": true, "separateXYSize": true,
                    "blendFunc": ["SRC_ALPHA", "ONE"], "continuousEmission": false, "colorMode": 3,
                    "sharedStartColor": true, "constantSize": true, "inheritParentAngle": true,
                    "inheritParentColor": true, "dynamicTextureName": "d",
                    "emitterEvents": [{"type": 1, "time": 50, "name": "g1", "param": 16777216, "value": 2.5,
                                       "text": "t"}],
                    "timeLines": {"angle": {"storedA": 0.1, "storedB": 0.2, "keys": [[0, 5], [100, 5]]},
                                  "70": [[0, 1]]}}],
  "createZones": [{"name": "z", "offsetX": 1, "offsetY": -2, "points": [[3, 4], [65535, 1]]}],
  "clipTextures": [{"name": "c", "textureName": "effects/flipbook.png", "columns": 4, "rows": 2}],
  "dynamicTextures": [{"name": "d", "clipName": "c", "playMode": 1, "randomStartFrame": true,
                       "sequence": [[0, 2], [1, 1]]}],
  "paths": [{"name": "wave", "startOffset": [1, 2, 3], "loopForever": true, "repeatCount": 5,
             "easeType": "elasticIn", "randomizeEachPass": true,
             "points": [{"kind": 1, "duration": 1.5, "moveEase": "sineInOut", "end": [180, 0, 0],
                         "endSpread": [0, 10, 0], "control1": [60, 120, 0], "control2": [120, -120, 0],
                         "rotateRelative": true, "rotateEnabled": true, "rotateEase": 3, "rotation": [0, 0, 45],
                         "rotationSpread": [0, 0, 5], "scaleEnabled": true, "scaleEase": "elasticOut",
                         "scale": [1.3, 1.3, 1], "skewEnabled": true, "skewEase": "sineOut", "skew": [10, 0],
                         "skewSpread": [5, 0], "events": [{"type": 0, "param": 1, "text": "effects/pop.wav"}]}]}]
})";

}  // namespace effecttest
