<?xml version="1.0" encoding="UTF-8"?>
<!-- "hammer": a stone on a workbench broken with a hammer ("molotok"). The
     hammer turns about the end of its handle: "down" runs from raised (0) to
     resting on the stone (1); its head is "molotok/emiter". The shadow under
     the head plays the strike's clip ("hit1" too strong, "hit2".."hit4"
     good, "hit6" too weak), each crack of the stone its "break<n>", the
     bench "shake" at every impact and the flash "strike" at the head. The
     sign over the bench pulses until the first hold. The gauge's needle
     rides the hammer's "down", so it rises while the button is held: its
     green band is the good strike. Each strike's clip shows its remark
     ("remark_soft", "remark_hard", "remark_good"). The tally "tally" below
     the remarks counts the good blows: its mark "tally_<n>" lights with
     "break<n>". Positions are in the 1024 x 768 screen, y upwards; the
     generator draws them from here and writes the solution input (seven
     holds timed on the game's quickening clock). -->
<resources>
	<resource name="hammer" type="scene_resource">
		<geometry name="bg" model="hammer_bench" motion="hammer_bench_shake" local="1 0 0 0 1 0 0 0 1 114 138 30">
			<add_motion name="shake" first="0" last="3" length="0.25"/>
		</geometry>
		<geometry name="stone" model="hammer_stone" local="1 0 0 0 1 0 0 0 1 250 210 20"/>
		<geometry name="crack_1" model="hammer_crack_1" motion="hammer_crack" local="1 0 0 0 1 0 0 0 1 250 210 19">
			<add_motion name="start" first="0" last="0" length="0"/>
			<add_motion name="break1" first="0" last="1" length="0.3"/>
		</geometry>
		<geometry name="crack_2" model="hammer_crack_2" motion="hammer_crack" local="1 0 0 0 1 0 0 0 1 250 210 19">
			<add_motion name="start" first="0" last="0" length="0"/>
			<add_motion name="break2" first="0" last="1" length="0.3"/>
		</geometry>
		<geometry name="crack_3" model="hammer_crack_3" motion="hammer_crack" local="1 0 0 0 1 0 0 0 1 250 210 19">
			<add_motion name="start" first="0" last="0" length="0"/>
			<add_motion name="break3" first="0" last="1" length="0.3"/>
		</geometry>
		<geometry name="crack_4" model="hammer_crack_4" motion="hammer_crack" local="1 0 0 0 1 0 0 0 1 250 210 19">
			<add_motion name="start" first="0" last="0" length="0"/>
			<add_motion name="break4" first="0" last="1" length="0.3"/>
		</geometry>
		<geometry name="crack_5" model="hammer_crack_5" motion="hammer_crack" local="1 0 0 0 1 0 0 0 1 250 210 19">
			<add_motion name="start" first="0" last="0" length="0"/>
			<add_motion name="break5" first="0" last="1" length="0.3"/>
		</geometry>
		<geometry name="crack_6" model="hammer_crack_6" motion="hammer_crack" local="1 0 0 0 1 0 0 0 1 250 210 19">
			<add_motion name="start" first="0" last="0" length="0"/>
			<add_motion name="break6" first="0" last="1" length="0.3"/>
		</geometry>
		<geometry name="crack_7" model="hammer_crack_7" motion="hammer_crack" local="1 0 0 0 1 0 0 0 1 250 210 19">
			<add_motion name="start" first="0" last="0" length="0"/>
			<add_motion name="break7" first="0" last="1" length="0.3"/>
		</geometry>
		<geometry name="shadow" model="hammer_shadow" motion="hammer_shadow" local="1 0 0 0 1 0 0 0 1 380 400 18">
			<add_motion name="hit1" first="0" last="2" length="0.3"/>
			<add_motion name="hit2" first="2" last="4" length="0.3"/>
			<add_motion name="hit3" first="4" last="6" length="0.3"/>
			<add_motion name="hit4" first="6" last="8" length="0.3"/>
			<add_motion name="hit5" first="8" last="10" length="0.3"/>
			<add_motion name="hit6" first="10" last="12" length="0.3"/>
		</geometry>
		<!-- The handle's end is the hammer's origin; the head lies 340 to the left. -->
		<geometry name="molotok" model="hammer_hammer" motion="hammer_down" local="1 0 0 0 1 0 0 0 1 720 420 10">
			<add_motion name="start" first="1" last="1" length="0"/>
			<add_motion name="down" first="0" last="1" length="0.15"/>
			<object name="emiter" local="1 0 0 0 1 0 0 0 1 -340 0 0"/>
		</geometry>
		<!-- The flash is moved to the hammer's head at each impact; its burst
		     grows and fades about it. -->
		<object name="strike" local="1 0 0 0 1 0 0 0 1 380 420 5">
			<geometry name="burst" model="hammer_flash" motion="hammer_flash">
				<add_motion name="start" first="1" last="1" length="0"/>
				<add_motion name="strike" first="0" last="1" length="0.3"/>
			</geometry>
		</object>
		<geometry name="gauge" model="hammer_gauge" local="1 0 0 0 1 0 0 0 1 790 230 12"/>
		<geometry name="needle" model="hammer_needle" motion="hammer_needle" local="1 0 0 0 1 0 0 0 1 750 240 11">
			<add_motion name="start" first="1" last="1" length="0"/>
			<add_motion name="down" first="0" last="1" length="0.15"/>
		</geometry>
		<geometry name="remark_soft" model="hammer_remark_soft" local="1 0 0 0 1 0 0 0 1 140 610 9"/>
		<geometry name="remark_hard" model="hammer_remark_hard" local="1 0 0 0 1 0 0 0 1 140 610 9"/>
		<geometry name="remark_good" model="hammer_remark_good" local="1 0 0 0 1 0 0 0 1 140 610 9"/>
		<!-- The tally of good blows: each good blow's "break<n>" lights its mark. -->
		<geometry name="tally" model="hammer_tally" local="1 0 0 0 1 0 0 0 1 140 520 9">
			<geometry name="tally_1" model="hammer_mark_1" motion="hammer_mark" local="1 0 0 0 1 0 0 0 1 0 0 -1">
				<add_motion name="start" first="0" last="0" length="0"/>
				<add_motion name="break1" first="0" last="1" length="0.3"/>
			</geometry>
			<geometry name="tally_2" model="hammer_mark_2" motion="hammer_mark" local="1 0 0 0 1 0 0 0 1 0 0 -1">
				<add_motion name="start" first="0" last="0" length="0"/>
				<add_motion name="break2" first="0" last="1" length="0.3"/>
			</geometry>
			<geometry name="tally_3" model="hammer_mark_3" motion="hammer_mark" local="1 0 0 0 1 0 0 0 1 0 0 -1">
				<add_motion name="start" first="0" last="0" length="0"/>
				<add_motion name="break3" first="0" last="1" length="0.3"/>
			</geometry>
			<geometry name="tally_4" model="hammer_mark_4" motion="hammer_mark" local="1 0 0 0 1 0 0 0 1 0 0 -1">
				<add_motion name="start" first="0" last="0" length="0"/>
				<add_motion name="break4" first="0" last="1" length="0.3"/>
			</geometry>
			<geometry name="tally_5" model="hammer_mark_5" motion="hammer_mark" local="1 0 0 0 1 0 0 0 1 0 0 -1">
				<add_motion name="start" first="0" last="0" length="0"/>
				<add_motion name="break5" first="0" last="1" length="0.3"/>
			</geometry>
			<geometry name="tally_6" model="hammer_mark_6" motion="hammer_mark" local="1 0 0 0 1 0 0 0 1 0 0 -1">
				<add_motion name="start" first="0" last="0" length="0"/>
				<add_motion name="break6" first="0" last="1" length="0.3"/>
			</geometry>
			<geometry name="tally_7" model="hammer_mark_7" motion="hammer_mark" local="1 0 0 0 1 0 0 0 1 0 0 -1">
				<add_motion name="start" first="0" last="0" length="0"/>
				<add_motion name="break7" first="0" last="1" length="0.3"/>
			</geometry>
		</geometry>
		<geometry name="indicator_sign" model="hammer_sign" motion="hammer_sign_pulse" local="1 0 0 0 1 0 0 0 1 600 600 8">
			<add_motion name="start" first="0" last="2" length="1.6"/>
		</geometry>
		<geometry name="border" model="minigame_border" motion="form_fade" local="1 0 0 0 1 0 0 0 1 96 48 0">
			<add_motion name="appear" first="0" last="1" length="0.25"/>
			<add_motion name="disappear" first="2" last="3" length="0.25"/>
			<button name="close" model="minigame_close" local="1 0 0 0 1 0 0 0 1 766 604 -1"/>
			<button name="skip" model="minigame_skip" local="1 0 0 0 1 0 0 0 1 696 26 -1"/>
			<object name="skip_fill" local="1 0 0 0 1 0 0 0 1 702 20 -1">
				<geometry name="bar" model="minigame_fill" motion="minigame_fill_grow">
					<add_motion name="fill" first="0" last="1" length="4"/>
					<add_motion name="complete" first="1" last="2" length="0"/>
				</geometry>
			</object>
			<text name="description" model="minigame_description_area" font_id="2" alignment="lc"
			      local="1 0 0 0 1 0 0 0 1 36 30 -1"/>
		</geometry>
	</resource>
</resources>
