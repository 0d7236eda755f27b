// The assembled charger, photographed from above on the workbench.
// Units are millimetres; the board lies on the bench (y up), the camera looks
// at it from the front (negative z), so the far edge of the board is the top
// of the picture.
#version 3.7;

global_settings {
  assumed_gamma 1.0
  max_trace_level 8
}

// ---------------------------------------------------------------- camera
camera {
  perspective
  location <0, 20 + 168, 8 - 141>
  look_at <0, 20, 8>
  right x * 151 / 276
  up y
  angle 14
  aperture 12
  blur_samples 40
  focal_point <0, 4, -2>
  confidence 0.9
  variance 1 / 256
}

// ------------------------------------------------------------ lighting
// A large, soft window light from the upper left, a dimmer bounce from the
// right, and a faint overall fill.
light_source {
  <-90, 160, -60>
  color rgb <1.0, 0.96, 0.9> * 1.25
  area_light <40, 0, 0>, <0, 0, 40>, 7, 7
  adaptive 1
  circular
  orient
}
light_source {
  <110, 90, -40>
  color rgb <0.85, 0.9, 1.0> * 0.35
  area_light <30, 0, 0>, <0, 30, 0>, 4, 4
  adaptive 1
}
light_source {
  <0, 200, -200>
  color rgb 0.12
  shadowless
}

// ------------------------------------------------------------- materials
#declare Metal = texture {
  pigment { color rgb <0.72, 0.72, 0.70> }
  finish { ambient 0 diffuse 0.55 specular 0.6 roughness 0.02 metallic reflection 0.08 }
}
#declare Tin = texture {
  pigment { color rgb <0.78, 0.78, 0.76> }
  normal { bumps 0.15 scale 0.2 }
  finish { ambient 0 diffuse 0.6 specular 0.4 roughness 0.04 metallic }
}
#declare BlackAnodised = texture {
  pigment { color rgb <0.035, 0.035, 0.04> }
  normal { granite 0.08 scale 0.6 }
  finish { ambient 0 diffuse 0.7 specular 0.35 roughness 0.035 reflection { 0.005, 0.03 } }
}
#declare BlackPlastic = texture {
  pigment { color rgb <0.03, 0.03, 0.03> }
  finish { ambient 0 diffuse 0.7 specular 0.35 roughness 0.015 }
}
#macro Insulation(C)
  texture {
    pigment { color rgb C }
    finish { ambient 0 diffuse 0.8 specular 0.35 roughness 0.02 }
  }
#end

// ------------------------------------------------------------ the bench
// Speckled beige laminate: a mottled base with fine dark and light flecks.
#include "functions.inc"
#declare Fleck = function(x, y, z, S, T) { select(f_noise3d(x / S, y / S, z / S) - T, 0, 1) }
plane {
  y, 0
  texture {
    pigment {
      bozo
      turbulence 0.4
      color_map {
        [0.00 color rgb <0.78, 0.70, 0.55>]
        [0.50 color rgb <0.83, 0.75, 0.60>]
        [1.00 color rgb <0.87, 0.80, 0.66>]
      }
      scale 9
    }
    normal { granite 0.10 scale 2 }
    finish { ambient 0 diffuse 0.8 specular 0.10 roughness 0.08 }
  }
  texture {
    pigment {
      function { Fleck(x, y, z, 0.55, 0.71) }
      color_map {
        [0 color rgbt <1, 1, 1, 1>]
        [1 color rgbt <0.38, 0.30, 0.22, 0.1>]
      }
    }
    finish { ambient 0 diffuse 0.8 }
  }
  texture {
    pigment {
      function { Fleck(x + 50, y, z, 0.8, 0.72) }
      color_map {
        [0 color rgbt <1, 1, 1, 1>]
        [1 color rgbt <0.96, 0.92, 0.84, 0.2>]
      }
    }
    finish { ambient 0 diffuse 0.8 }
  }
  texture {
    pigment {
      function { Fleck(x - 90, y, z, 1.4, 0.73) }
      color_map {
        [0 color rgbt <1, 1, 1, 1>]
        [1 color rgbt <0.62, 0.52, 0.40, 0.3>]
      }
    }
    finish { ambient 0 diffuse 0.8 }
  }
}

// ------------------------------------------------------------- the board
#declare BoardW = 44;   // across
#declare BoardD = 54;   // front to back
#declare BoardZ = -2;   // centre of the board, front to back
#declare BoardT = 1.6;
#declare Pitch = 2.54;

// Holes on the 2.54 mm grid: 1 where the laminate is, 0 in a hole.
#declare HoleFn = function(x, z) {
  select(
    sqrt(pow(x - Pitch * floor(x / Pitch) - Pitch / 2, 2)
       + pow(z - Pitch * floor(z / Pitch) - Pitch / 2, 2)) - 0.45,
    0, 1)
}

box {
  <-BoardW / 2, 0, BoardZ - BoardD / 2>, <BoardW / 2, BoardT, BoardZ + BoardD / 2>
  texture {
    pigment {
      function { HoleFn(x, z) }
      color_map {
        [0.0 color rgb <0.12, 0.11, 0.06>]
        [1.0 color rgb <0.66, 0.70, 0.30>]
      }
    }
    normal { bumps 0.05 scale 0.3 }
    finish { ambient 0 diffuse 0.8 specular 0.25 roughness 0.03 }
  }
  // faint stains and handling marks on the laminate
  texture {
    pigment {
      granite
      color_map {
        [0.0 color rgbt <0.45, 0.45, 0.18, 0.75>]
        [0.4 color rgbt <0.5, 0.5, 0.2, 1>]
        [1.0 color rgbt <1, 1, 1, 1>]
      }
      scale 12
    }
    finish { ambient 0 diffuse 0.8 specular 0.25 roughness 0.03 }
  }
  texture {
    pigment {
      bozo
      color_map {
        [0.0 color rgbt <0.55, 0.58, 0.20, 0.6>]
        [0.5 color rgbt <0.78, 0.80, 0.42, 0.85>]
        [1.0 color rgbt <1, 1, 1, 1>]
      }
      scale <3, 1, 1.5>
    }
    finish { ambient 0 diffuse 0.8 specular 0.25 roughness 0.03 }
  }
}

// A lead that leaves a part and goes down into the board.
#macro Lead(A, B)
  union {
    sphere_sweep {
      linear_spline 3,
      A, 0.3,
      <B.x, A.y, B.z>, 0.3,
      B, 0.3
    }
    texture { Tin }
  }
#end

// An axial part: body along x, centred at P, total length L, diameter D,
// colour bands given as positions (0..1 along the body) and colours, each
// band BW wide (as a fraction of the body).
#macro Axial(P, L, D, Body, Bands, BW)
  #local N = dimension_size(Bands, 1);
  union {
    superellipsoid {
      <1, 0.28>
      scale <D / 2, D / 2, L / 2>
      rotate y * 90
      texture {
        pigment {
          gradient x
          color_map {
            [0.0 color rgb Body]
            #local I = 0;
            #while (I < N)
              [Bands[I][0] - BW / 2 color rgb Body]
              [Bands[I][0] - BW / 2 color rgb <Bands[I][1], Bands[I][2], Bands[I][3]>]
              [Bands[I][0] + BW / 2 color rgb <Bands[I][1], Bands[I][2], Bands[I][3]>]
              [Bands[I][0] + BW / 2 color rgb Body]
              #local I = I + 1;
            #end
            [1.0 color rgb Body]
          }
          scale <L * 1.0001, 1, 1>
          translate <-L / 2, 0, 0>
        }
        finish { ambient 0 diffuse 0.75 specular 0.45 roughness 0.015 }
      }
    }
    translate P
  }
#end

// ------------------------------------------------------------ heat sink
// Black U-shaped sheet standing on the back edge of the board: a flat back
// with two upright fins folded towards the front. The power transistor is
// bolted to the back of it by a slotted screw near its foot.
#declare SinkZ0 = 11;     // front edge of the fins
#declare SinkZ1 = 21;     // front face of the back plate
#declare SinkX = 11.5;
#declare SinkT = 1.4;
#declare SinkH = 58;
#declare SinkBend = 1.6;  // inner radius of the folds
union {
  // back plate
  box { <-SinkX + SinkBend, BoardT, SinkZ1>, <SinkX - SinkBend, SinkH, SinkZ1 + SinkT> }
  // fins
  box { <-SinkX, BoardT, SinkZ0>, <-SinkX + SinkT, SinkH, SinkZ1 - SinkBend> }
  box { <SinkX - SinkT, BoardT, SinkZ0>, <SinkX, SinkH, SinkZ1 - SinkBend> }
  // the two folds
  #for (S, -1, 1, 2)
    intersection {
      difference {
        cylinder { <0, BoardT, 0>, <0, SinkH, 0>, SinkBend + SinkT }
        cylinder { <0, BoardT - 1, 0>, <0, SinkH + 1, 0>, SinkBend }
      }
      box { <0, BoardT - 1, 0>, <S * (SinkBend + SinkT + 1), SinkH + 1, SinkBend + SinkT + 1> }
      translate <S * (SinkX - SinkT - SinkBend), 0, SinkZ1 - SinkBend>
    }
  #end
  // rounded front and top edges of the fins catch the light
  #for (S, -1, 1, 2)
    cylinder { <S * (SinkX - SinkT / 2), BoardT, SinkZ0>, <S * (SinkX - SinkT / 2), SinkH, SinkZ0>, SinkT / 2 }
    cylinder { <S * (SinkX - SinkT / 2), SinkH, SinkZ0>, <S * (SinkX - SinkT / 2), SinkH, SinkZ1 - SinkBend>, SinkT / 2 }
  #end
  cylinder { <-SinkX + SinkBend, SinkH, SinkZ1 + SinkT / 2>, <SinkX - SinkBend, SinkH, SinkZ1 + SinkT / 2>, SinkT / 2 }
  texture { BlackAnodised }
  rotate y * -3
}
// slotted cheese-head screw near the foot of the back plate
#declare ScrewY = BoardT + 7.5;
difference {
  cylinder { <0, 0, 0>, <0, 0, -2.1>, 2.8 }
  box { <-3.5, -0.38, -2.6>, <3.5, 0.38, -1.3> }
  rotate z * 35
  translate <0, ScrewY, SinkZ1>
  rotate y * -3
  texture {
    pigment { color rgb <0.66, 0.66, 0.62> }
    normal { bumps 0.25 scale 0.12 }
    finish { ambient 0 diffuse 0.6 specular 0.55 roughness 0.03 metallic reflection 0.05 }
  }
}
// the power transistor behind the back plate
box {
  <-4, BoardT + 3, SinkZ1 + SinkT>, <4, BoardT + 14, SinkZ1 + SinkT + 2.6>
  texture { BlackPlastic }
}

// ------------------------------------------------- emitter resistor (Rc)
// Large carbon resistor lying across the board just in front of the sink.
#declare RcBands = array[4][4] {
  {0.22, 0.85, 0.70, 0.05},   // yellow
  {0.34, 0.45, 0.10, 0.55},   // violet
  {0.46, 0.62, 0.45, 0.12},   // gold
  {0.78, 0.62, 0.45, 0.12}    // gold
}
#declare RcP = <0, BoardT + 4.2, 5.1>;
union {
  Axial(RcP, 20, 6.4, <0.50, 0.20, 0.12>, RcBands, 0.085)
  Lead(RcP + <12.7, 0, 0>, <12.7, BoardT, 5.1>)
  Lead(RcP - <12.7, 0, 0>, <-12.7, BoardT, 5.1>)
  union {
    cylinder { RcP + <9.5, 0, 0>, RcP + <12.7, 0, 0>, 0.32 }
    cylinder { RcP - <9.5, 0, 0>, RcP - <12.7, 0, 0>, 0.32 }
    texture { Tin }
  }
  // hand-soldered: not quite square to the board edge
  translate -RcP rotate y * 2.5 translate RcP
}

// ------------------------------------------------------------ green LED
#declare LedP = <-15.2, BoardT, -3.8>;
union {
  cylinder { <0, 0.6, 0>, <0, 1.6, 0>, 2.95 }
  cylinder { <0, 1.6, 0>, <0, 6.2, 0>, 2.5 }
  sphere { <0, 6.2, 0>, 2.5 }
  pigment { color rgbf <0.35, 1.0, 0.35, 0.45> }
  finish { ambient 0 emission 0.85 diffuse 0.3 specular 0.9 roughness 0.005 reflection 0.05 }
  interior { ior 1.45 }
  no_shadow
  translate LedP
}
// the glow around the lit dome
sphere {
  0, 1
  pigment { color rgbt 1 }
  hollow
  interior {
    media {
      emission <0.25, 1.0, 0.3> * 0.9
      density {
        spherical
        color_map {
          [0.0 color rgb 0]
          [0.6 color rgb 0.15]
          [1.0 color rgb 1]
        }
      }
    }
  }
  scale 5.5
  translate LedP + <0, 5.2, 0>
}
// its light on the board around it
light_source {
  LedP + <0, 5, 0>
  color rgb <0.25, 1.0, 0.25> * 1.6
  fade_distance 2.5
  fade_power 2
  shadowless
}
union {
  cylinder { LedP + <-1.27, 0, 0>, LedP + <-1.27, 0.7, 0>, 0.3 }
  cylinder { LedP + <1.27, 0, 0>, LedP + <1.27, 0.7, 0>, 0.3 }
  texture { Tin }
}

// ------------------------------------------- LED series resistor (pale blue)
#declare RlBands = array[5][4] {
  {0.20, 0.40, 0.20, 0.08},   // brown
  {0.32, 0.03, 0.03, 0.03},   // black
  {0.44, 0.03, 0.03, 0.03},   // black
  {0.56, 0.40, 0.20, 0.08},   // brown
  {0.80, 0.40, 0.20, 0.08}    // brown
}
#declare RlP = <-7.6, BoardT + 1.3, -5.1>;
union {
  Axial(<0, 0, 0>, 6.3, 2.6, <0.42, 0.66, 0.95>, RlBands, 0.08)
  rotate y * 90
  translate RlP
}
Lead(RlP + <0, 0, 3.2>, <-7.6, BoardT, 0>)
Lead(RlP - <0, 0, 3.2>, <-7.6, BoardT, -10.2>)

// ------------------------------------------------ electrolytic capacitor
#declare CapP = <14.6, BoardT, -3.8>;
union {
  cylinder { <0, 0.4, 0>, <0, 11, 0>, 3.15 texture { BlackPlastic } }
  // a lighter polarity stripe down the sleeve
  intersection {
    cylinder { <0, 0.5, 0>, <0, 10.8, 0>, 3.17 }
    box { <-1.3, 0, -4>, <1.3, 11, 0> }
    texture {
      pigment { color rgb <0.30, 0.30, 0.32> }
      finish { ambient 0 diffuse 0.7 specular 0.3 roughness 0.02 }
    }
  }
  // aluminium top with its vent cross
  difference {
    cylinder { <0, 10.6, 0>, <0, 11.05, 0>, 2.7 }
    box { <-2, 10.9, -0.15>, <2, 11.2, 0.15> }
    box { <-0.15, 10.9, -2>, <0.15, 11.2, 2> }
    texture { Metal }
  }
  torus { 2.95, 0.25 translate y * 10.9 texture { BlackPlastic } }
  rotate y * -30
  translate CapP
}

// --------------------------------------------------------- output diode
#declare DBands = array[1][4] { {0.82, 0.80, 0.80, 0.76} }
#declare DP = <2.5, BoardT + 1.8, -16.5>;
union {
  Axial(DP, 7.2, 3.4, <0.035, 0.035, 0.035>, DBands, 0.13)
  Lead(DP + <3.6, 0, 0>, <7.6, BoardT, -16.5>)
  Lead(DP - <3.6, 0, 0>, <-2.5, BoardT, -16.5>)
  translate -DP rotate y * -4 translate DP
}

// ---------------------------------------- small dark-brown part, top right
superellipsoid {
  <0.35, 0.35>
  scale <2.4, 1.3, 1.8>
  translate <18.2, BoardT + 1.3, 21.5>
  texture {
    pigment { color rgb <0.20, 0.10, 0.05> }
    finish { ambient 0 diffuse 0.7 specular 0.4 roughness 0.02 }
  }
}

// ------------------------------------------------------- wire links
#macro Link(A, B, C)
  sphere_sweep {
    cubic_spline 4,
    A - <0, 2, 0>, 0.6,
    A + <0, 0.6, 0>, 0.6,
    B + <0, 0.6, 0>, 0.6,
    B - <0, 2, 0>, 0.6
    Insulation(C)
  }
#end
Link(<-17.8, BoardT, -22.9>, <-10.2, BoardT, -22.9>, <0.92, 0.78, 0.08>)
Link(<10.2, BoardT, -24.1>, <17.8, BoardT, -24.1>, <0.93, 0.93, 0.90>)

// ------------------------------------------------- wires leaving the board
#macro Wire(P0, P1, P2, P3, C)
  sphere_sweep {
    cubic_spline 6,
    P0 - <0, 3, 0>, 0.75,
    P0, 0.75,
    P1, 0.75,
    P2, 0.75,
    P3, 0.75,
    P3 + (P3 - P2), 0.75
    Insulation(C)
  }
#end
// yellow and white supply leads, bottom left, off the front edge
Wire(<-19.1, BoardT + 0.7, -17.8>, <-20, 2.6, -26>, <-22, 0.8, -36>, <-26, 0.8, -64>, <0.92, 0.78, 0.08>)
Wire(<-14, BoardT + 0.7, -19.1>, <-15, 2.4, -27>, <-16, 0.8, -38>, <-18, 0.8, -66>, <0.92, 0.92, 0.90>)
// brown lead, upper right, off the right edge
Wire(<20.3, BoardT + 0.7, 16.5>, <24, 2.2, 17.5>, <32, 0.8, 19>, <50, 0.8, 24>, <0.38, 0.20, 0.09>)
// blue-green lead at the very top, behind the heat sink
Wire(<6.4, BoardT + 0.7, 23.8>, <7, 2.4, 28>, <8, 0.8, 38>, <12, 0.8, 120>, <0.10, 0.55, 0.52>)
