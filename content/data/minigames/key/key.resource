<?xml version="1.0" encoding="UTF-8"?>
<!-- "key": a dirty brass key on a workbench, cleaned with a cloth ("platok").
     The grime is "dirt_part_1", "dirt_part_2", ...; the pieces lying on the
     key carry key="true" and are the ones whose cleanness counts, the
     smudges on the bench do not. The gauge "fill_ind" fills as the key comes
     clean. Positions are in the 1024 x 768 screen, y upwards; the generator
     draws the key and each piece where this file puts them and writes the
     solution input (the cloth rubbed along the key, twice) from the same
     places. -->
<resources>
	<resource name="key" type="scene_resource">
		<geometry name="background" model="key_bench" local="1 0 0 0 1 0 0 0 1 114 138 20"/>
		<geometry name="brass_key" model="key_key" local="1 0 0 0 1 0 0 0 1 220 340 15"/>
		<geometry name="dirt_part_1" model="key_dirt_1" key="true" local="1 0 0 0 1 0 0 0 1 300 420 10"/>
		<geometry name="dirt_part_2" model="key_dirt_2" key="true" local="1 0 0 0 1 0 0 0 1 375 420 10"/>
		<geometry name="dirt_part_3" model="key_dirt_3" key="true" local="1 0 0 0 1 0 0 0 1 450 420 10"/>
		<geometry name="dirt_part_4" model="key_dirt_4" key="true" local="1 0 0 0 1 0 0 0 1 525 420 10"/>
		<geometry name="dirt_part_5" model="key_dirt_5" key="true" local="1 0 0 0 1 0 0 0 1 600 420 10"/>
		<geometry name="dirt_part_6" model="key_dirt_6" key="true" local="1 0 0 0 1 0 0 0 1 670 420 10"/>
		<geometry name="dirt_part_7" model="key_dirt_7" local="1 0 0 0 1 0 0 0 1 250 230 10"/>
		<geometry name="dirt_part_8" model="key_dirt_8" local="1 0 0 0 1 0 0 0 1 800 610 10"/>
		<geometry name="dirt_part_9" model="key_dirt_9" local="1 0 0 0 1 0 0 0 1 200 640 10"/>
		<geometry name="gauge" model="key_gauge" local="1 0 0 0 1 0 0 0 1 160 640 12"/>
		<geometry name="fill_ind" model="key_gauge_fill" motion="key_gauge_fill" local="1 0 0 0 1 0 0 0 1 262 651 11">
			<add_motion name="fill_ind" first="0" last="1" length="1"/>
		</geometry>
		<!-- The cloth's middle is its model's origin. -->
		<geometry name="platok" model="key_cloth" local="1 0 0 0 1 0 0 0 1 800 420 0"/>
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
