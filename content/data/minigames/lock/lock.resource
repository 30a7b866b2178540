<?xml version="1.0" encoding="UTF-8"?>
<!-- "lock": a padlock picked with a hairpin ("shpilka"). The pin turns about
     its middle, which sits on the keyhole (its "rotate" clip is one whole
     turn); the lock's plug ("lock_parent/lock") turns a quarter to open
     ("rotate_lock"), the padlock shakes when the try fails ("shake"), and
     the tension wrench presses at each try ("push"); the lamps on the
     padlock ("lamp_<n>") show how close a try came. Positions are in the
     1024 x 768 screen, y upwards; the generator draws the padlock and pin
     and writes the solution input for the random target of its seed. -->
<resources>
	<resource name="lock" type="scene_resource">
		<geometry name="background" model="lock_door" local="1 0 0 0 1 0 0 0 1 114 138 30"/>
		<geometry name="lock_parent" model="lock_body" motion="lock_shake" local="1 0 0 0 1 0 0 0 1 512 360 20">
			<add_motion name="shake" first="0" last="8" length="0.7"/>
			<geometry name="lock" model="lock_plug" motion="lock_plug_turn" local="1 0 0 0 1 0 0 0 1 0 0 -2">
				<add_motion name="rotate_lock" first="0" last="4" length="2"/>
			</geometry>
			<!-- The lamps up the padlock's right side, lit from the bottom by
			     a try as close as 0.15, 0.1 and 0.05 of a turn. -->
			<geometry name="lamp_1" model="lock_lamp" local="1 0 0 0 1 0 0 0 1 102 -45 -3"/>
			<geometry name="lamp_2" model="lock_lamp" local="1 0 0 0 1 0 0 0 1 102 -10 -3"/>
			<geometry name="lamp_3" model="lock_lamp" local="1 0 0 0 1 0 0 0 1 102 25 -3"/>
		</geometry>
		<geometry name="wrench" model="lock_wrench" motion="lock_wrench_push" local="1 0 0 0 1 0 0 0 1 512 360 5">
			<add_motion name="push" first="0" last="2" length="0.3"/>
		</geometry>
		<!-- The pin's middle is its model's origin, on the keyhole. -->
		<geometry name="shpilka" model="lock_pin" motion="lock_pin_turn" local="1 0 0 0 1 0 0 0 1 512 360 0">
			<add_motion name="rotate" first="0" last="4" length="4"/>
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
