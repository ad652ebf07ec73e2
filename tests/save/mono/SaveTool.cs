// An independent writer and reader of the save file: the platform's own BinaryFormatter over the
// same record types. Tests compile and run it to check our reader and writer in both directions.
//
//   mono SaveTool.exe write RECORD.json OUT.gd [--share-parts]   write a save from a JSON record
//   mono SaveTool.exe read IN.gd                                 print the record as one JSON line
//   mono SaveTool.exe probe OUT.gd                               write a graph of every record kind
using System;
using System.Collections.Generic;
using System.Globalization;
using System.IO;
using System.Runtime.Serialization;
using System.Runtime.Serialization.Formatters.Binary;
using System.Text;

namespace Structs {
    [Serializable] public struct Skin { public bool[] parts; }
    [Serializable] public struct SelectedSkin { public int[] selectedParts; }
    [Serializable] public struct PartInfo { public int skinIndex; public int partIndex; }
}

namespace Saves {
    using Structs;
    [Serializable]
    public class GameData {
        public int level;
        public int selectedLevel;
        public int money;
        public Skin[] skins;
        public bool[] weapons;
        public SelectedSkin selectedSkin;
        public int selectedWeapon;
        public PartInfo randomSelectedPart;
        public int bonusSkin;
        public int interShows;
        public PartInfo interPart;
        public int startCount;
        public bool freeBonusTaken;
        public bool interProtection;
        public bool isVibrationsOn;
    }
}

namespace Probe {
    [Serializable] public struct Point { public int x; public int y; }
    [Serializable]
    public class Node {
        public string name;
        public Node next;
        public object boxed;
        public object[] items;
        public string[] texts;
        public int[,] grid;
        public int[][] jagged;
        public Array offset;
        public Point pt;
        public Point[] pts;
        public List<int> list;
        public double d; public float f; public long l; public ulong ul; public uint ui;
        public short s; public ushort us; public byte b; public sbyte sb; public char c;
        public decimal m; public DateTime t; public TimeSpan span; public bool flag;
    }
}

// Reads any library's Saves.GameData: a save written by the game names the game's library.
class AnyLibraryBinder : SerializationBinder {
    public override Type BindToType(string assemblyName, string typeName) {
        Type t = typeof(Saves.GameData).Assembly.GetType(typeName);
        return t ?? Type.GetType(typeName + ", " + assemblyName);
    }
}

static class Json {
    public static object Parse(string s) { int i = 0; object v = Value(s, ref i); Ws(s, ref i); if (i != s.Length) throw new FormatException("trailing text at " + i); return v; }
    static void Ws(string s, ref int i) { while (i < s.Length && char.IsWhiteSpace(s[i])) i++; }
    static object Value(string s, ref int i) {
        Ws(s, ref i);
        if (i >= s.Length) throw new FormatException("unexpected end");
        char c = s[i];
        if (c == '{') {
            var d = new Dictionary<string, object>(); i++; Ws(s, ref i);
            if (s[i] == '}') { i++; return d; }
            while (true) {
                Ws(s, ref i); string k = (string)Value(s, ref i); Ws(s, ref i);
                if (s[i++] != ':') throw new FormatException("':' expected at " + (i - 1));
                d[k] = Value(s, ref i); Ws(s, ref i);
                if (s[i] == ',') { i++; continue; }
                if (s[i++] == '}') return d;
                throw new FormatException("',' or '}' expected at " + (i - 1));
            }
        }
        if (c == '[') {
            var l = new List<object>(); i++; Ws(s, ref i);
            if (s[i] == ']') { i++; return l; }
            while (true) {
                l.Add(Value(s, ref i)); Ws(s, ref i);
                if (s[i] == ',') { i++; continue; }
                if (s[i++] == ']') return l;
                throw new FormatException("',' or ']' expected at " + (i - 1));
            }
        }
        if (c == '"') {
            var b = new StringBuilder(); i++;
            while (s[i] != '"') { if (s[i] == '\\') { i++; b.Append(s[i] == 'n' ? '\n' : s[i]); } else b.Append(s[i]); i++; }
            i++; return b.ToString();
        }
        if (s.Substring(i).StartsWith("true")) { i += 4; return true; }
        if (s.Substring(i).StartsWith("false")) { i += 5; return false; }
        if (s.Substring(i).StartsWith("null")) { i += 4; return null; }
        int start = i;
        if (s[i] == '-') i++;
        while (i < s.Length && char.IsDigit(s[i])) i++;
        if (start == i) throw new FormatException("value expected at " + i);
        return long.Parse(s.Substring(start, i - start), CultureInfo.InvariantCulture);
    }
}

static class Program {
    static int Int(Dictionary<string, object> o, string k) { return checked((int)(long)o[k]); }
    static bool Bool(Dictionary<string, object> o, string k) { return (bool)o[k]; }
    static Dictionary<string, object> Obj(Dictionary<string, object> o, string k) { return (Dictionary<string, object>)o[k]; }
    static Structs.PartInfo Part(Dictionary<string, object> o) {
        return new Structs.PartInfo { skinIndex = Int(o, "skinIndex"), partIndex = Int(o, "partIndex") };
    }
    static bool[] Bools(object v) {
        if (v == null) return null;
        var l = (List<object>)v; var a = new bool[l.Count];
        for (int i = 0; i < a.Length; i++) a[i] = (bool)l[i];
        return a;
    }
    static int[] Ints(object v) {
        if (v == null) return null;
        var l = (List<object>)v; var a = new int[l.Count];
        for (int i = 0; i < a.Length; i++) a[i] = checked((int)(long)l[i]);
        return a;
    }

    static Saves.GameData FromJson(Dictionary<string, object> o, bool shareParts) {
        var g = new Saves.GameData();
        g.level = Int(o, "level");
        g.selectedLevel = Int(o, "selectedLevel");
        g.money = Int(o, "money");
        if (o["skins"] != null) {
            var l = (List<object>)o["skins"];
            g.skins = new Structs.Skin[l.Count];
            var seen = new List<bool[]>();
            for (int i = 0; i < l.Count; i++) {
                bool[] parts = Bools(((Dictionary<string, object>)l[i])["parts"]);
                // With --share-parts, skins with equal flags point at one array: the file then refers
                // to one object from several records.
                if (shareParts && parts != null)
                    foreach (var p in seen)
                        if (Same(p, parts)) { parts = p; break; }
                if (parts != null) seen.Add(parts);
                g.skins[i].parts = parts;
            }
        }
        g.weapons = Bools(o["weapons"]);
        g.selectedSkin.selectedParts = Ints(Obj(o, "selectedSkin")["selectedParts"]);
        g.selectedWeapon = Int(o, "selectedWeapon");
        g.randomSelectedPart = Part(Obj(o, "randomSelectedPart"));
        g.bonusSkin = Int(o, "bonusSkin");
        g.interShows = Int(o, "interShows");
        g.interPart = Part(Obj(o, "interPart"));
        g.startCount = Int(o, "startCount");
        g.freeBonusTaken = Bool(o, "freeBonusTaken");
        g.interProtection = Bool(o, "interProtection");
        g.isVibrationsOn = Bool(o, "isVibrationsOn");
        return g;
    }

    static bool Same(bool[] a, bool[] b) {
        if (a.Length != b.Length) return false;
        for (int i = 0; i < a.Length; i++) if (a[i] != b[i]) return false;
        return true;
    }

    static string B(bool v) { return v ? "true" : "false"; }
    static string Bools(bool[] a) {
        if (a == null) return "null";
        var s = new List<string>(); foreach (var v in a) s.Add(B(v));
        return "[" + string.Join(",", s) + "]";
    }
    static string Ints(int[] a) {
        if (a == null) return "null";
        var s = new List<string>(); foreach (var v in a) s.Add(v.ToString(CultureInfo.InvariantCulture));
        return "[" + string.Join(",", s) + "]";
    }
    static string Part(Structs.PartInfo p) { return "{\"skinIndex\":" + p.skinIndex + ",\"partIndex\":" + p.partIndex + "}"; }

    static string ToJson(Saves.GameData g) {
        string skins = "null";
        if (g.skins != null) {
            var s = new List<string>();
            foreach (var k in g.skins) s.Add("{\"parts\":" + Bools(k.parts) + "}");
            skins = "[" + string.Join(",", s) + "]";
        }
        return "{\"level\":" + g.level + ",\"selectedLevel\":" + g.selectedLevel + ",\"money\":" + g.money +
               ",\"skins\":" + skins + ",\"weapons\":" + Bools(g.weapons) +
               ",\"selectedSkin\":{\"selectedParts\":" + Ints(g.selectedSkin.selectedParts) + "}" +
               ",\"selectedWeapon\":" + g.selectedWeapon + ",\"randomSelectedPart\":" + Part(g.randomSelectedPart) +
               ",\"bonusSkin\":" + g.bonusSkin + ",\"interShows\":" + g.interShows + ",\"interPart\":" + Part(g.interPart) +
               ",\"startCount\":" + g.startCount + ",\"freeBonusTaken\":" + B(g.freeBonusTaken) +
               ",\"interProtection\":" + B(g.interProtection) + ",\"isVibrationsOn\":" + B(g.isVibrationsOn) + "}";
    }

    // Every record kind the reader must know: classes by reference and inline, class-with-id,
    // a system class, strings shared by reference, null runs short and long, a self reference,
    // single, rectangular, jagged and offset arrays, and one value of every primitive type.
    static Probe.Node MakeProbe() {
        var shared = "shared text";
        var other = new Probe.Node { name = "second", d = -0.5 };
        var n = new Probe.Node();
        n.name = shared;
        n.next = n;
        n.boxed = 42;
        var items = new List<object> { 7, shared, null, null, null, other, "π ≈ 3.14" };
        for (int i = 0; i < 300; i++) items.Add(null);
        items.Add(true);
        items.Add(null);
        n.items = items.ToArray();
        n.texts = new string[] { "a", null, shared, "" };
        n.grid = new int[,] { { 1, 2, 3 }, { 4, 5, 6 } };
        n.jagged = new int[][] { new int[] { 1 }, null, new int[] { 2, 3 } };
        var off = Array.CreateInstance(typeof(int), new int[] { 3 }, new int[] { 5 });
        off.SetValue(50, 5); off.SetValue(60, 6); off.SetValue(70, 7);
        n.offset = off;
        n.pt = new Probe.Point { x = 3, y = -4 };
        n.pts = new Probe.Point[] { new Probe.Point { x = 1, y = 2 }, new Probe.Point { x = 5, y = 6 } };
        n.list = new List<int> { 10, 20, 30 };
        n.d = 1.25; n.f = -2.5f; n.l = -9000000000L; n.ul = 18000000000000000000UL; n.ui = 4000000000U;
        n.s = -1234; n.us = 65000; n.b = 200; n.sb = -100; n.c = 'é';
        n.m = 123.456m; n.t = new DateTime(2024, 3, 7, 14, 5, 9, DateTimeKind.Utc); n.span = TimeSpan.FromSeconds(90);
        n.flag = true;
        return n;
    }

    static int Main(string[] args) {
        try {
            var f = new BinaryFormatter();
            if (args.Length >= 3 && args[0] == "write") {
                bool share = Array.IndexOf(args, "--share-parts") >= 0;
                var o = (Dictionary<string, object>)Json.Parse(File.ReadAllText(args[1]));
                using (var s = File.Create(args[2])) f.Serialize(s, FromJson(o, share));
                return 0;
            }
            if (args.Length == 2 && args[0] == "read") {
                f.Binder = new AnyLibraryBinder();
                using (var s = File.OpenRead(args[1])) Console.WriteLine(ToJson((Saves.GameData)f.Deserialize(s)));
                return 0;
            }
            if (args.Length == 2 && args[0] == "probe") {
                using (var s = File.Create(args[1])) f.Serialize(s, MakeProbe());
                return 0;
            }
            Console.Error.WriteLine("usage: SaveTool write RECORD.json OUT.gd [--share-parts] | read IN.gd | probe OUT.gd");
            return 2;
        } catch (Exception e) {
            Console.Error.WriteLine(e.GetType().Name + ": " + e.Message);
            return 1;
        }
    }
}
