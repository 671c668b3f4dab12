package org.qel.test;

import static org.qel.test.HostedGame.*;

import java.nio.file.Files;
import java.nio.file.Path;
import org.qel.engine.EngineBridge;
import org.qel.host.RankingActivity;

/**
 * The ranking activity's natives through a real JVM on a new installation (an empty writable
 * directory), with no surface: they need none. Arguments: libgame.so, the test library.
 */
public final class RankingNativesTest {
    public static void main(String[] args) throws Exception {
        load(args);
        Path writable = Files.createTempDirectory("ranking-natives");
        EngineBridge.setWritablePath(writable.toString());
        String thisWeek = "_week_" + NativesProbe.weekKey(0);
        String lastWeek = "_week_" + NativesProbe.weekKey(-1);

        Check.run("the first native starts the game data, which drops last week's score", () -> {
            setSettingInt(lastWeek, 900);
            Check.isTrue(hasSetting(lastWeek), "last week's score stored");
            Check.equal(0, RankingActivity.worldRank(), "world rank of a new installation");
            Check.isTrue(!hasSetting(lastWeek), "last week's score deleted before the answer");
        });

        Check.run("a new installation answers 0 everywhere", () -> {
            Check.equal(0, RankingActivity.weekRank(), "week rank");
            Check.equal(0, RankingActivity.worldRank(), "world rank");
            Check.equal(0, RankingActivity.friendRank(), "friend rank");
            Check.equal(0, RankingActivity.weekScore(), "week score");
            Check.equal(0, RankingActivity.worldScore(), "world score");
        });

        Check.run("fristScore adds once: 500 then 700 adds 500", () -> {
            RankingActivity.fristScore(500);
            Check.isTrue(settingBool("oldUserAddThis"), "carry-over remembered");
            Check.equal(500, RankingActivity.weekScore(), "week score");
            Check.equal(500, RankingActivity.worldScore(), "all-time score");
            Check.equal(500, settingInt(thisWeek, -1), "this week's entry");
            RankingActivity.fristScore(700);
            Check.equal(500, RankingActivity.weekScore(), "week score unchanged");
            Check.equal(500, settingInt("_All_", -1), "all-time unchanged");
        });

        Check.run("ranks and scores the leaderboard stored are read back", () -> {
            setSettingInt("_week_rank_", 7);
            setSettingInt("_world_rank_", 1234);
            setSettingInt("_friend_rank_", 3);
            Check.equal(7, RankingActivity.weekRank(), "week rank");
            Check.equal(1234, RankingActivity.worldRank(), "world rank");
            Check.equal(3, RankingActivity.friendRank(), "friend rank");
        });

        Check.run("initTileMap links and opens nothing in this build", () -> {
            RankingActivity.initTileMap();
            Check.isTrue(NativesProbe.nothingHeld(), "no ranking scene held");
        });

        Check.finish();
    }
}
