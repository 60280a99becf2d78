// Interop peer for the track codec tests: the platform's own object-graph serialiser on the
// other side of our reader and writer.
//
//   mono RacingGame.exe write <values.txt> <out.bin>   builds the track from the values, serialises it
//   mono RacingGame.exe read <in.bin>                   deserialises a stream and prints its values
//
// Values text, one record per line, floats as the hex of their IEEE bits:
//   carID <int>
//   control <count> <capacity>
//   c <timeActor> <forceDirForward 0|1> <forceDirBack 0|1>
//   behaviour <count> <capacity>
//   b <t> <x> <y> <rX> <rY> <rZ> <rW> <fWS> <rWS> <fWV> <rWV>
using System;
using System.Collections.Generic;
using System.Globalization;
using System.IO;
using System.Runtime.Serialization.Formatters.Binary;
using System.Text;

namespace Gameplay {
[Serializable]
public class BotRout {
  public int carID;
  public List<CarStampControl> carControl = new List<CarStampControl>();
  public List<CarStampBehaviur> carBehaviur = new List<CarStampBehaviur>();
}
}

[Serializable]
public class CarStampControl {
  public float timeActor;
  public bool forceDirForward;
  public bool forceDirBack;
}

[Serializable]
public class CarStampBehaviur {
  public float t, x, y, rX, rY, rZ, rW, fWS, rWS, fWV, rWV;
}

public static class Peer {
  static float F(string hex) {
    return BitConverter.ToSingle(BitConverter.GetBytes(uint.Parse(hex, NumberStyles.HexNumber)), 0);
  }
  static string H(float f) {
    return BitConverter.ToUInt32(BitConverter.GetBytes(f), 0).ToString("x8");
  }

  static Gameplay.BotRout Build(string path) {
    var r = new Gameplay.BotRout();
    foreach (var raw in File.ReadAllLines(path)) {
      var p = raw.Split(new[] {' '}, StringSplitOptions.RemoveEmptyEntries);
      if (p.Length == 0) continue;
      switch (p[0]) {
        case "carID": r.carID = int.Parse(p[1]); break;
        case "control": r.carControl = new List<CarStampControl>(int.Parse(p[2])); break;
        case "behaviour": r.carBehaviur = new List<CarStampBehaviur>(int.Parse(p[2])); break;
        case "c":
          r.carControl.Add(new CarStampControl { timeActor = F(p[1]), forceDirForward = p[2] == "1", forceDirBack = p[3] == "1" });
          break;
        case "b":
          r.carBehaviur.Add(new CarStampBehaviur {
            t = F(p[1]), x = F(p[2]), y = F(p[3]), rX = F(p[4]), rY = F(p[5]), rZ = F(p[6]), rW = F(p[7]),
            fWS = F(p[8]), rWS = F(p[9]), fWV = F(p[10]), rWV = F(p[11]) });
          break;
      }
    }
    return r;
  }

  static string Print(Gameplay.BotRout r) {
    var s = new StringBuilder();
    s.Append("carID ").Append(r.carID).Append('\n');
    s.Append("control ").Append(r.carControl.Count).Append(' ').Append(r.carControl.Capacity).Append('\n');
    foreach (var c in r.carControl)
      s.Append("c ").Append(H(c.timeActor)).Append(c.forceDirForward ? " 1" : " 0").Append(c.forceDirBack ? " 1" : " 0").Append('\n');
    s.Append("behaviour ").Append(r.carBehaviur.Count).Append(' ').Append(r.carBehaviur.Capacity).Append('\n');
    foreach (var b in r.carBehaviur) {
      s.Append("b");
      foreach (var f in new[] {b.t, b.x, b.y, b.rX, b.rY, b.rZ, b.rW, b.fWS, b.rWS, b.fWV, b.rWV}) s.Append(' ').Append(H(f));
      s.Append('\n');
    }
    return s.ToString();
  }

  public static int Main(string[] args) {
    try {
      var formatter = new BinaryFormatter();
      if (args.Length == 3 && args[0] == "write") {
        using (var f = File.Create(args[2])) formatter.Serialize(f, Build(args[1]));
        return 0;
      }
      if (args.Length == 2 && args[0] == "read") {
        using (var f = File.OpenRead(args[1])) {
          var o = formatter.Deserialize(f);
          var r = o as Gameplay.BotRout;
          if (r == null) { Console.Error.WriteLine("root is " + (o == null ? "null" : o.GetType().FullName)); return 3; }
          Console.Out.Write(Print(r));
        }
        return 0;
      }
      Console.Error.WriteLine("usage: write <values.txt> <out.bin> | read <in.bin>");
      return 2;
    } catch (Exception e) {
      Console.Error.WriteLine(e.GetType().FullName + ": " + e.Message);
      return 1;
    }
  }
}
