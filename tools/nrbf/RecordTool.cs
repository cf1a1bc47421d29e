// Writes and reads player records with the platform's own BinaryFormatter, so the game's
// reader and writer can be checked against the real format.
//
//   mono Assembly-CSharp.exe write DIR     writes the fixture records into DIR
//   mono Assembly-CSharp.exe read FILE     prints the members of a record
using System;
using System.IO;
using System.Runtime.Serialization;
using System.Runtime.Serialization.Formatters.Binary;

[Serializable]
public class UserData
{
    [Serializable]
    public class DailyRewardData
    {
        public long lastGetTime;
        public int continuesCount;
    }

    public int currentLevel;
    public float currentIQ;
    public int hintCount;
    public DailyRewardData dailyContinuesRewards;
    public int currentLanguage;
    public bool musicIsOn;
    public bool soundIsOn;
    public bool vibrateIsOn;

    public static UserData CreateNewUserData()
    {
        UserData data = new UserData();
        data.currentLevel = 1;
        data.currentIQ = 70f;
        data.hintCount = 3;
        data.dailyContinuesRewards = new DailyRewardData();
        data.currentLanguage = 0;
        data.musicIsOn = true;
        data.soundIsOn = true;
        data.vibrateIsOn = true;
        return data;
    }
}

// Not a game class: exercises the parts of the format the player record does not use (text,
// doubles, nulls, two nested objects of one class) so the general reader and writer are checked too.
[Serializable]
public class Probe
{
    [Serializable]
    public class Inner
    {
        public string label;
        public bool flag;
    }

    public string title;
    public double ratio;
    public string missing;
    public Inner first;
    public int count;
    public Inner second;
    public Inner none;
    public string tail;
}

// Other writers of this format name the library without its version and the nested class
// without its outer class; this binder makes the formatter write those names.
class ShortNameBinder : SerializationBinder
{
    public override void BindToName(Type type, out string assemblyName, out string typeName)
    {
        assemblyName = "Assembly-CSharp";
        typeName = type == typeof(UserData.DailyRewardData) ? "DailyRewardData" : type.FullName;
    }

    public override Type BindToType(string assemblyName, string typeName)
    {
        return typeName == "DailyRewardData" ? typeof(UserData.DailyRewardData) : Type.GetType(typeName);
    }
}

static class RecordTool
{
    static void Write(string path, object data, SerializationBinder binder = null)
    {
        BinaryFormatter formatter = new BinaryFormatter();
        if (binder != null)
            formatter.Binder = binder;
        using (FileStream file = File.Create(path))
            formatter.Serialize(file, data);
        Console.WriteLine("wrote " + path);
    }

    static void WriteFixtures(string dir)
    {
        Directory.CreateDirectory(dir);
        Write(Path.Combine(dir, "defaults.dat"), UserData.CreateNewUserData());

        UserData edge = UserData.CreateNewUserData();
        edge.currentLevel = int.MaxValue;
        edge.currentIQ = -0.0f;
        edge.hintCount = int.MinValue;
        edge.dailyContinuesRewards.lastGetTime = long.MinValue;
        edge.dailyContinuesRewards.continuesCount = -1;
        edge.currentLanguage = -7;
        edge.soundIsOn = false;
        Write(Path.Combine(dir, "edge-values.dat"), edge);

        UserData floats = UserData.CreateNewUserData();
        floats.currentLevel = 0;
        floats.currentIQ = float.MaxValue;
        floats.hintCount = 0;
        floats.currentLanguage = int.MaxValue;
        floats.dailyContinuesRewards.continuesCount = int.MaxValue;
        Write(Path.Combine(dir, "max-iq.dat"), floats);

        UserData tiny = UserData.CreateNewUserData();
        tiny.currentIQ = float.Epsilon;
        tiny.currentLevel = int.MinValue;
        Write(Path.Combine(dir, "tiny-iq.dat"), tiny);

        UserData off = UserData.CreateNewUserData();
        off.musicIsOn = false;
        off.soundIsOn = false;
        off.vibrateIsOn = false;
        Write(Path.Combine(dir, "switches-off.dat"), off);

        UserData done = UserData.CreateNewUserData();
        done.currentLevel = 86;
        done.currentIQ = 243.37f;
        done.hintCount = 12;
        done.currentLanguage = 3;
        done.dailyContinuesRewards.lastGetTime = 638712345678901234L;
        done.dailyContinuesRewards.continuesCount = 6;
        done.vibrateIsOn = false;
        Write(Path.Combine(dir, "level-86.dat"), done);

        UserData late = UserData.CreateNewUserData();
        late.currentLevel = 42;
        late.currentIQ = 151.5f;
        late.dailyContinuesRewards.lastGetTime = long.MaxValue;
        late.dailyContinuesRewards.continuesCount = 2;
        Write(Path.Combine(dir, "large-last-get-time.dat"), late);

        UserData none = UserData.CreateNewUserData();
        none.currentLevel = 5;
        none.dailyContinuesRewards = null;
        Write(Path.Combine(dir, "no-daily-reward.dat"), none);

        UserData shortNames = UserData.CreateNewUserData();
        shortNames.currentLevel = 17;
        shortNames.currentIQ = 99.25f;
        shortNames.hintCount = 1;
        shortNames.dailyContinuesRewards.lastGetTime = 1234567890123L;
        shortNames.dailyContinuesRewards.continuesCount = 3;
        shortNames.musicIsOn = false;
        Write(Path.Combine(dir, "short-names.dat"), shortNames, new ShortNameBinder());

        Probe probe = new Probe();
        probe.title = "Mindloom \u00e9t\u00e9 \U0001F9E0";
        probe.ratio = -1.0 / 3.0;
        probe.first = new Probe.Inner();
        probe.first.label = new string('x', 200);
        probe.first.flag = true;
        probe.count = 86;
        probe.second = new Probe.Inner();
        probe.second.label = "";
        probe.tail = "end";
        Write(Path.Combine(dir, "probe.dat"), probe);
    }

    static string Text(float value)
    {
        if (value == 0f && 1f / value < 0f)
            return "-0";
        return value.ToString("R", System.Globalization.CultureInfo.InvariantCulture);
    }

    static int Read(string path)
    {
        BinaryFormatter formatter = new BinaryFormatter();
        formatter.Binder = new ShortNameBinder();
        object graph;
        using (FileStream file = File.OpenRead(path))
            graph = formatter.Deserialize(file);
        Probe probe = graph as Probe;
        if (probe != null) {
            PrintProbe(probe);
            return 0;
        }
        UserData data = (UserData)graph;
        Console.WriteLine("currentLevel " + data.currentLevel);
        Console.WriteLine("currentIQ " + Text(data.currentIQ));
        Console.WriteLine("hintCount " + data.hintCount);
        if (data.dailyContinuesRewards == null) {
            Console.WriteLine("dailyContinuesRewards null");
        } else {
            Console.WriteLine("dailyContinuesRewards.lastGetTime " + data.dailyContinuesRewards.lastGetTime);
            Console.WriteLine("dailyContinuesRewards.continuesCount " + data.dailyContinuesRewards.continuesCount);
        }
        Console.WriteLine("currentLanguage " + data.currentLanguage);
        Console.WriteLine("musicIsOn " + data.musicIsOn);
        Console.WriteLine("soundIsOn " + data.soundIsOn);
        Console.WriteLine("vibrateIsOn " + data.vibrateIsOn);
        return 0;
    }

    static string Quoted(string s)
    {
        return s == null ? "null" : "\"" + s + "\"";
    }

    static void PrintInner(string name, Probe.Inner inner)
    {
        if (inner == null)
            Console.WriteLine(name + " null");
        else
            Console.WriteLine(name + " " + Quoted(inner.label) + " " + inner.flag);
    }

    static void PrintProbe(Probe probe)
    {
        Console.WriteLine("title " + Quoted(probe.title));
        Console.WriteLine("ratio " + probe.ratio.ToString("R", System.Globalization.CultureInfo.InvariantCulture));
        Console.WriteLine("missing " + Quoted(probe.missing));
        PrintInner("first", probe.first);
        Console.WriteLine("count " + probe.count);
        PrintInner("second", probe.second);
        PrintInner("none", probe.none);
        Console.WriteLine("tail " + Quoted(probe.tail));
    }

    static int Main(string[] args)
    {
        if (args.Length == 2 && args[0] == "write") {
            WriteFixtures(args[1]);
            return 0;
        }
        if (args.Length == 2 && args[0] == "read")
            return Read(args[1]);
        Console.Error.WriteLine("usage: write DIR | read FILE");
        return 2;
    }
}
